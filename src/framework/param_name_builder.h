#pragma once

#include <string_view>

namespace zevu {

// Writes prefix, middle and suffix one after another into one buffer, each part cut at what
// is left, so a tight capacity keeps the start of the name and always a terminator.
class ParamNameBuilder {
public:
    ParamNameBuilder(char* text, int capacity) : text_(text), capacity_(capacity) {}

    bool room() const { return text_ != nullptr && capacity_ >= 1; }
    char* text() const { return text_; }
    int capacity() const { return capacity_; }

    // Moves past what the last writer put into the buffer.
    void advance();
    void append(std::string_view part);

private:
    char* text_;
    int capacity_;
};

} // namespace zevu
