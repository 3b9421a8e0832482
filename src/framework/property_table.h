#pragma once

#include <cstring>
#include <initializer_list>
#include <string>

namespace zevu {

// Capabilities are asked for by name; names compare exactly and unknown names answer 0.0 or
// the empty text. Each component lists its answers in one table.
struct NumProperty {
    const char* name;
    double value;
};

struct StrProperty {
    const char* name;
    const char* value;
};

inline double find_num_property(std::initializer_list<NumProperty> table, const char* name) {
    if (name == nullptr) return 0.0;
    for (const auto& p : table)
        if (std::strcmp(p.name, name) == 0) return p.value;
    return 0.0;
}

inline std::string find_str_property(std::initializer_list<StrProperty> table, const char* name) {
    if (name == nullptr) return {};
    for (const auto& p : table)
        if (std::strcmp(p.name, name) == 0) return p.value;
    return {};
}

} // namespace zevu
