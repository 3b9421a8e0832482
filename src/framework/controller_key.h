#pragma once

#include <cstdint>

namespace zevu {

// A controller regardless of channel: the high half names the kind (the CC number itself, or
// the controller that selects RPN or NRPN numbers), the low 14 bits the (N)RPN number.
namespace controller_key {

constexpr int TypeRpn = 101;
constexpr int TypeNrpn = 99;
constexpr int MaxNumber = 16383;
constexpr int MaxCc = 127;

constexpr std::int32_t make(int type, int number) {
    return static_cast<std::int32_t>(type) * 65536 +
           ((type == TypeRpn || type == TypeNrpn) ? number : 0);
}
constexpr std::int32_t cc(int number) {
    return make(number, 0);
}
constexpr std::int32_t rpn(int number) {
    return make(TypeRpn, number);
}
constexpr std::int32_t nrpn(int number) {
    return make(TypeNrpn, number);
}
constexpr int type_of(std::int32_t key) {
    return key >> 16;
}
constexpr int number_of(std::int32_t key) {
    return key & 0x3FFF;
}

// Whether a type and number name a controller that MIDI can carry.
constexpr bool valid(int type, int number) {
    if (type == TypeRpn || type == TypeNrpn) return number >= 0 && number <= MaxNumber;
    return type >= 0 && type <= MaxCc;
}

} // namespace controller_key

} // namespace zevu
