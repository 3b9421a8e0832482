#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace fuzzing {

// Takes the fuzzer's bytes apart: small choices from the front, the rest as the payload. Past
// the end every read gives zero, so any input is a valid program of choices.
class FuzzInput {
public:
    FuzzInput(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    std::uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }
    std::uint16_t word() { return static_cast<std::uint16_t>(byte() | byte() << 8); }
    bool empty() const { return at_ >= size_; }
    std::size_t left() const { return size_ - at_; }
    const std::uint8_t* here() const { return data_ + at_; }
    // Up to n bytes as a text (NULs included: a parser must stop at the first).
    std::string text(std::size_t n) {
        const std::size_t k = n < left() ? n : left();
        std::string s(reinterpret_cast<const char*>(here()), k);
        at_ += k;
        return s;
    }
    std::string rest() { return text(left()); }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

// A broken invariant: the fuzzer keeps the input that did it.
[[noreturn]] inline void fail(const char* what) {
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
}

inline void check(bool ok, const char* what) {
    if (!ok) fail(what);
}

} // namespace fuzzing
