#pragma once

#include <atomic>

namespace zevu {

// The user's mouse mode, kept per user in the persistent store ("Veltrax", value
// "MouseCompatibility", "0" or "1") and shared by every editor in the process: 1 is the
// compatible mode (plain capture, absolute positions), 0 the enhanced one (hidden cursor,
// relative motion). Every query reads the store again, so a change made in one editor reaches
// the drags of all others; the copy in memory answers when the store cannot be read.
class PersistentMouseSetting {
public:
    static constexpr const char* KeyPath = "Veltrax";
    static constexpr const char* ValueName = "MouseCompatibility";

    // Editor thread; reads the store (blocks on I/O, allocates). A missing or unreadable value
    // is written with the value in memory (0 at first).
    static int get();
    // Editor thread; writes the store at once (blocks on I/O, allocates). The value in memory
    // changes only when the store took it. 0, or -1 (not 0 or 1, or the store refused).
    static int set(int value);
    // Editor thread; wait-free: the value in memory, as last read or written.
    static int get_cached() { return value_.load(std::memory_order_relaxed); }
    // Editor thread (while the editor is built); wait-free: the toolkit's controls ask this
    // setting at every drag start from now on.
    static void install();

private:
    static bool is_compatible() { return get() == 1; }

    static inline std::atomic<int> value_{0};
};

} // namespace zevu
