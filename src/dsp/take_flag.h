#pragma once

#include <atomic>

// Consumes a flag that another thread sets: true when it was set since the last take, however
// often. Flags are mostly clear; a plain load first keeps the locked exchange off the common
// path.
inline bool take_flag(std::atomic<bool>& flag) {
    return flag.load(std::memory_order_relaxed) && flag.exchange(false, std::memory_order_acquire);
}
