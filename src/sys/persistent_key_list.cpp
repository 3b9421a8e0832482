/*
 * Checks and splits store paths for both platform stores.
 */
#include "sys/persistent_key_list.h"

#include <stdexcept>

namespace sys {

bool PersistentKeyList::valid_element(const std::string& e) {
    // A NUL would cut the element short when it is passed on as a C string.
    return !e.empty() && e != "." && e != ".." && e.find_first_of("/\\:") == std::string::npos &&
           e.find('\0') == std::string::npos;
}

// Splits on '/' only. "Veltrax/Moxidel" gives two elements, while "", "a//b" or a leading or
// trailing slash yields an empty element and throws.
std::vector<std::string> PersistentKeyList::split_path(const std::string& path) {
    std::vector<std::string> elements;
    std::size_t pos = 0;
    while (true) {
        const auto cut = path.find('/', pos);
        elements.push_back(
            path.substr(pos, cut == std::string::npos ? std::string::npos : cut - pos));
        if (cut == std::string::npos) break;
        pos = cut + 1;
    }
    for (const std::string& e : elements)
        if (!valid_element(e))
            throw std::runtime_error(
                "sys::PersistentKeyList::PersistentKeyList () : Cannot open path.");
    return elements;
}

} // namespace sys
