/*
 * Writes bounded, terminated text and converts numbers with to_chars and from_chars, which do not
 * depend on the C locale. The case-insensitive matching folds ASCII letters only.
 */
#include "framework/text_buffer.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

namespace zevu {

void copy_text(char* buf, int cap, std::string_view text) {
    if (buf == nullptr || cap < 1) return;
    // Copies at most cap - 1 bytes: with cap 4, "hello" becomes "hel" plus the terminator.
    const std::size_t n = std::min<std::size_t>(text.size(), static_cast<std::size_t>(cap - 1));
    std::memcpy(buf, text.data(), n);
    buf[n] = '\0';
}

namespace {

std::string to_chars_text(double v, std::chars_format fmt, int precision) {
    char tmp[512];
    auto res = std::to_chars(tmp, tmp + sizeof(tmp), v, fmt, precision);
    // Any error from to_chars, such as a text longer than 512 bytes, gives "0".
    if (res.ec != std::errc()) return "0";
    return std::string(tmp, res.ptr);
}

// Folds only A to Z, so the result never depends on the locale.
char lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

} // namespace

std::string format_general(double v) {
    // Precision 6 in general format behaves like "%g": 0.1 gives "0.1" and 1e7 gives "1e+07".
    return to_chars_text(v, std::chars_format::general, 6);
}

// For example, -0.04 with one decimal is formatted as "-0.0" and returned as "0.0".
std::string format_fixed(double v, int decimals) {
    std::string s = to_chars_text(v, std::chars_format::fixed, decimals);
    // A value that rounds to zero shows no sign: "-0.0" would read as a different value.
    if (s.size() > 1 && s[0] == '-' && s.find_first_not_of("0.", 1) == std::string::npos)
        s.erase(0, 1);
    return s;
}

std::string format_int(long long v) {
    char tmp[32];
    auto res = std::to_chars(tmp, tmp + sizeof(tmp), v);
    // Thirty-two bytes hold any long long, which takes at most 20 characters with its sign, so the
    // conversion always fits.
    return std::string(tmp, res.ptr);
}

bool scan_double(std::string_view text, double& out, std::size_t* consumed) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' ||
                               text[i] == '\r' || text[i] == '\f' || text[i] == '\v'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // from_chars takes no sign of its own beyond '-', and would read "inf"/"nan": only digits
    // or a leading point start a number here.
    if (i >= text.size()) return false;
    const char c = text[i];
    if (!((c >= '0' && c <= '9') || c == '.')) return false;
    double v = 0.0;
    const char* first = text.data() + i;
    auto res = std::from_chars(first, text.data() + text.size(), v, std::chars_format::general);
    if (res.ec != std::errc() || !std::isfinite(v)) return false;
    // On failure, out is left untouched. consumed counts from the start of text, blanks and sign
    // included: "  -1.5ms" gives -1.5 with 6 consumed.
    out = negative ? -v : v;
    if (consumed != nullptr) *consumed = static_cast<std::size_t>(res.ptr - text.data());
    return true;
}

bool contains_no_case(std::string_view text, std::string_view word) {
    // An empty word is found in any text, even an empty one.
    if (word.empty()) return true;
    if (text.size() < word.size()) return false;
    for (std::size_t i = 0; i + word.size() <= text.size(); ++i) {
        std::size_t k = 0;
        while (k < word.size() && lower(text[i + k]) == lower(word[k]))
            ++k;
        if (k == word.size()) return true;
    }
    return false;
}

bool equals_no_case(std::string_view a, std::string_view b) {
    // Equal lengths plus a match at position 0 mean the two texts are equal apart from ASCII case.
    return a.size() == b.size() && contains_no_case(a, b);
}

} // namespace zevu
