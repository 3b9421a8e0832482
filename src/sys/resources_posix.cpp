/*
 * Finds a resource in the build-generated table by a linear, case-insensitive match of name and
 * type. The first match wins, and its bytes are returned in place.
 */
#include "sys/debug_output.h"
#include "sys/embedded_resources.h"
#include "sys/resources.h"

#include <string>

#include <strings.h>

namespace sys {

Resource get_resource(const char* name, const char* type) {
    // Null arguments give nothing and write no message.
    if (name == nullptr || type == nullptr) return {};
    for (std::size_t i = 0; i < embedded_resource_count; ++i) {
        const EmbeddedResource& r = embedded_resources[i];
        if (strcasecmp(r.name, name) == 0 && strcasecmp(r.type, type) == 0) return {r.data, r.size};
    }
    debug_output(std::string("sys::get_resource: Error: couldn't load ressource. Name : ") + name +
                 ", Type : " + type + "\n");
    return {};
}

} // namespace sys
