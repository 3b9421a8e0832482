/*
 * Maps controller keys to target indices with two atomic arrays, one indexed by slot and one by
 * target, which bind and unbind_target keep as inverses. slot_of folds each plain CC, RPN and NRPN
 * key into a fixed slot, so find is one load. Writers store to both arrays in an order that leaves
 * a reader with the old binding or none.
 */
#include "midi/midi_control_map.h"

#include "framework/controller_key.h"

namespace zevu {

namespace {

// Slots: the 128 plain CCs, then every RPN, then every NRPN. CC 99 and CC 101 share their keys
// with NRPN 0 and RPN 0, and so their slots.
constexpr int RpnBase = controller_key::MaxCc + 1;
constexpr int NrpnBase = RpnBase + controller_key::MaxNumber + 1;
constexpr int SlotCount = NrpnBase + controller_key::MaxNumber + 1;

} // namespace

MidiControlMap::MidiControlMap()
    : target_of_slot_(std::make_unique<std::atomic<std::int32_t>[]>(SlotCount)),
      key_of_target_(std::make_unique<std::atomic<std::int32_t>[]>(TargetCount)) {
    // Every slot and target starts at -1, unbound.
    clear();
}

int MidiControlMap::slot_of(std::int32_t key) {
    if (key < 0) return -1;
    const int type = controller_key::type_of(key), number = key & 0xFFFF;
    if (type == controller_key::TypeNrpn && number <= controller_key::MaxNumber)
        return NrpnBase + number;
    if (type == controller_key::TypeRpn && number <= controller_key::MaxNumber)
        return RpnBase + number;
    // A plain CC is valid only with number 0, and its slot index is its type.
    if (type <= controller_key::MaxCc && number == 0) return type;
    return -1;
}

int MidiControlMap::find(std::int32_t key) const {
    const int slot = slot_of(key);
    return slot < 0 ? -1 : target_of_slot_[slot].load(std::memory_order_acquire);
}

std::int32_t MidiControlMap::key_of(int target) const {
    return valid_target(target) ? key_of_target_[target].load(std::memory_order_acquire) : -1;
}

void MidiControlMap::clear() {
    for (int s = 0; s < SlotCount; ++s)
        target_of_slot_[s].store(-1, std::memory_order_release);
    for (int t = 0; t < TargetCount; ++t)
        key_of_target_[t].store(-1, std::memory_order_release);
}

void MidiControlMap::unbind_target(int target) {
    if (!valid_target(target)) return;
    // A relaxed load is enough here, since only the one writer stores these entries.
    const std::int32_t key = key_of_target_[target].load(std::memory_order_relaxed);
    if (key < 0) return;
    // The slot is cleared first, so find stops returning this target before key_of forgets the
    // key.
    target_of_slot_[slot_of(key)].store(-1, std::memory_order_release);
    key_of_target_[target].store(-1, std::memory_order_release);
}

bool MidiControlMap::bind(std::int32_t key, int target) {
    const int slot = slot_of(key);
    if (slot < 0 || !valid_target(target)) return false;
    // Frees the target's old key, then evicts the key's old target: binding key K to 5 when K held
    // 3 and 5 held J leaves J and 3 unbound.
    unbind_target(target);
    const int previous = target_of_slot_[slot].load(std::memory_order_relaxed);
    if (previous >= 0) key_of_target_[previous].store(-1, std::memory_order_release);
    // The slot points at the target before the target records its key, so find may briefly succeed
    // while key_of still gives -1.
    target_of_slot_[slot].store(target, std::memory_order_release);
    key_of_target_[target].store(key, std::memory_order_release);
    return true;
}

std::vector<std::pair<int, std::int32_t>> MidiControlMap::entries() const {
    std::vector<std::pair<int, std::int32_t>> out;
    // Walking the targets in index order yields ascending order without sorting.
    for (int t = 0; t < TargetCount; ++t) {
        const std::int32_t key = key_of_target_[t].load(std::memory_order_acquire);
        if (key >= 0) out.emplace_back(t, key);
    }
    return out;
}

} // namespace zevu
