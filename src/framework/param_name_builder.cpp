/*
 * Moves a write cursor through one caller buffer, so that successive writers append to the text
 * instead of overwriting it.
 */
#include "framework/param_name_builder.h"

#include "framework/text_buffer.h"

#include <cstring>

namespace zevu {

void ParamNameBuilder::advance() {
    if (!room()) return;
    // Capping the length at capacity_ - 1 keeps capacity_ at 1 or more, so a byte for the
    // terminator always stays ahead of the cursor.
    const int len = static_cast<int>(strnlen(text_, static_cast<std::size_t>(capacity_ - 1)));
    text_ += len;
    capacity_ -= len;
}

void ParamNameBuilder::append(std::string_view part) {
    if (!room()) return;
    copy_text(text_, capacity_, part);
    advance();
}

} // namespace zevu
