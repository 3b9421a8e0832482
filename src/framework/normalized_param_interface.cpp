#include "framework/normalized_param_interface.h"

namespace zevu {

void NormalizedParamInterface::init(double v, int automation_level) {
    store(v, to_normalized(v));
    automation_level_ = automation_level;
}

void NormalizedParamInterface::change_normalized(float x) {
    normalized_.store(x, std::memory_order_relaxed);
    value_.store(from_normalized(x), std::memory_order_relaxed);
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
