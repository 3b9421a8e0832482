#pragma once

#include <atomic>

namespace diviva {

// Hands out 1, 2, 3 ... for the life of the library: timer ids and menu command ids are never
// reused, whichever window asks.
class IdGenerator {
public:
    int next() { return last_.fetch_add(1, std::memory_order_relaxed) + 1; }

private:
    std::atomic<int> last_{0};
};

} // namespace diviva
