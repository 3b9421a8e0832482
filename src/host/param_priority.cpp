/*
 * Holds one heap record per parameter, so references to the records that remain stay valid across
 * resize. A negative count empties the list.
 */
#include "host/param_priority.h"

namespace zevu {

ParamPriorityList::ParamPriorityList(Clock clock) : clock_(std::move(clock)) {}

void ParamPriorityList::resize(int count) {
    const auto n = static_cast<std::size_t>(count < 0 ? 0 : count);
    while (records_.size() > n)
        records_.pop_back();
    while (records_.size() < n)
        records_.push_back(std::make_unique<ParamPriority>());
}

} // namespace zevu
