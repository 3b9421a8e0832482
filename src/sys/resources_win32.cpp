/*
 * Looks up a resource by name and type in the module given by own_module and answers a view of its
 * bytes with their size. Null arguments or a failed find, load or lock write a message to the
 * debugger output and answer an empty Resource.
 */
#include "sys/debug_output.h"
#include "sys/resources.h"

#include "sys/own_module_win32.h"

#include <windows.h>

#include <string>

namespace sys {

Resource get_resource(const char* name, const char* type) {
    if (name != nullptr && type != nullptr) {
        HMODULE module = own_module();
        if (HRSRC found = FindResourceA(module, name, type)) {
            if (HGLOBAL loaded = LoadResource(module, found)) {
                const void* data = LockResource(loaded);
                const DWORD size = SizeofResource(module, found);
                if (data != nullptr) return {static_cast<const std::uint8_t*>(data), size};
            }
        }
    }
    debug_output(std::string("sys::get_resource: Error: couldn't load ressource. Name : ") +
                 (name != nullptr ? name : "") + ", Type : " + (type != nullptr ? type : "") +
                 "\n");
    return {};
}

} // namespace sys
