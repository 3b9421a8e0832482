/*
 * Builds a name chosen at run time from three parts written end to end through one
 * ParamNameBuilder: the prefix, the stored name and the suffix.
 */
#include "framework/param_named.h"

#include "framework/param_name_builder.h"
#include "framework/text_buffer.h"

namespace zevu {

void ParamNamed::init(double v, int automation_level, const char* name) {
    NormalizedParamInterface::init(v, automation_level);
    // A null name is kept as the empty string.
    name_ = name != nullptr ? name : "";
}

void ParamNamed::get_prefix(char* text, int capacity) const {
    copy_text(text, capacity, "");
}

// For example, with capacity 8, prefix "LFO " and name "Cutoff", the buffer ends as "LFO Cut", and
// the suffix gets a single byte, which holds only the terminator.
void ParamNamed::get_name(char* text, int capacity) const {
    ParamNameBuilder b(text, capacity);
    if (!b.room()) return;
    get_prefix(b.text(), b.capacity());
    b.advance();
    b.append(name_);
    if (!b.room()) return;
    get_suffix(b.text(), b.capacity());
}

} // namespace zevu
