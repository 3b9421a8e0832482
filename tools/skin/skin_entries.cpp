/*
 * Linear search of the skin table by name that returns the first match and throws std::logic_error
 * when none exists.
 */
#include "skin_entries.h"

#include <stdexcept>
#include <string>

namespace skin {

const SkinPicture& find_picture(std::string_view name) {
    for (const SkinPicture& p : skin_pictures)
        if (name == p.name) return p;
    throw std::logic_error("skin: no picture " + std::string(name) + " in the skin table");
}

} // namespace skin
