#pragma once

#include <cstddef>
#include <cstdint>

namespace sys {

// One resource compiled into the library (the build generates the table).
struct EmbeddedResource {
    const char* name;
    const char* type;
    const std::uint8_t* data;
    std::size_t size;
};

extern const EmbeddedResource embedded_resources[];
extern const std::size_t embedded_resource_count;

} // namespace sys
