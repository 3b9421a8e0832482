#include "framework/normalized_param_interface.h"

namespace zevu {

void NormalizedParamInterface::init(double v, int automation_level) {
    store(v, to_normalized(v));
    default_value_ = v;
    default_normalized_ = to_normalized(v);
    automation_level_ = automation_level;
}

void NormalizedParamInterface::change_normalized(float x) {
    // Hosts, chunks and files may carry values outside 0..1 or NaN; every mapping is defined on
    // 0..1 only, so they are limited here, where every source passes.
    x = x >= 0.0f ? (x <= 1.0f ? x : 1.0f) : 0.0f;
    normalized_.store(x, std::memory_order_relaxed);
    // The mappings do not give the default back exactly from its normalized value; a value must
    // not depend on the way it was reached (a new instance holds the default itself, one that
    // went elsewhere and came back through a program or a chunk must hold the same).
    value_.store(value_of(x), std::memory_order_relaxed);
    pre_update();
    update();
    notify_listener();
}

void NormalizedParamInterface::change_value(double v) {
    store(v, to_normalized(v));
    pre_update();
    update();
    notify_listener();
}

} // namespace zevu
