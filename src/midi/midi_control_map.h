#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace zevu {

// The map from controller keys to target indices, one target per key and one key per target.
//
// Look-ups run on whatever thread delivers MIDI, often the audio thread, while the editor
// rebinds. Every key has a fixed slot holding its target in an atomic, and every target a slot
// holding its key, so a look-up is one atomic load and never waits. Changes are made by one
// writer at a time (see MidiMgr); a reader may see a rebinding half done, which only means the
// message is taken under the old binding or under none.
class MidiControlMap {
public:
    // Targets are parameter and meta-control indices; 14 bits leave ample room.
    static constexpr int TargetCount = 16384;

    MidiControlMap();

    // Target of a key, -1 when unbound or not a key MIDI can carry.
    int find(std::int32_t key) const;
    // Key bound to a target, -1 when none.
    std::int32_t key_of(int target) const;

    // Writers only.
    void clear();
    void unbind_target(int target);
    // Binds the key to the target, taking the key from its previous target and the target from
    // its previous key. False (nothing changes) for an invalid key or target.
    bool bind(std::int32_t key, int target);

    // (target, key) pairs in ascending target order.
    std::vector<std::pair<int, std::int32_t>> entries() const;

    static bool valid_target(int target) { return target >= 0 && target < TargetCount; }

private:
    static int slot_of(std::int32_t key);

    std::unique_ptr<std::atomic<std::int32_t>[]> target_of_slot_;
    std::unique_ptr<std::atomic<std::int32_t>[]> key_of_target_;
};

} // namespace zevu
