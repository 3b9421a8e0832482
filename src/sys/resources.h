#pragma once

#include <cstddef>
#include <cstdint>

namespace sys {

// Bytes the library carries inside itself, read in place.
struct Resource {
    const std::uint8_t* data = nullptr;
    std::size_t size = 0;
};

// The resource `name` of type `type`; names compare without regard to case, as Windows does.
// Nothing (null data) when there is no such resource.
Resource get_resource(const char* name, const char* type);

} // namespace sys
