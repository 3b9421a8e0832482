/*
 * Builds the name of one instance as prefix, 1-based number and suffix, each cut to the room that
 * is left.
 */
#include "framework/param_numbered.h"

#include "framework/param_name_builder.h"
#include "framework/text_buffer.h"

namespace zevu {

void ParamNumbered::init(double v, int automation_level, int number) {
    NormalizedParamInterface::init(v, automation_level);
    number_ = number;
}

void ParamNumbered::get_name(char* text, int capacity) const {
    ParamNameBuilder b(text, capacity);
    if (!b.room()) return;
    get_prefix(b.text(), b.capacity());
    b.advance();
    // Stored numbers count from 0, so instance 0 shows as "1".
    b.append(format_int(number_ + 1));
    if (!b.room()) return;
    get_suffix(b.text(), b.capacity());
}

} // namespace zevu
