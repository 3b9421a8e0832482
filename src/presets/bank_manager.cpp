#include "presets/bank_manager.h"

namespace zevu {

int BankManager::get_serialized_size() const {
    return 8 + get_nbr_programs() * slots_.front().get_serialized_size();
}

int BankManager::serialize(std::uint8_t* dst) const {
    const int record = slots_.front().get_serialized_size();
    // One record size stands for all: a bank of mixed sizes cannot be written faithfully.
    for (const ProgramSlot& s : slots_)
        if (s.get_serialized_size() != record) return -1;
    basic::write_be32(dst, static_cast<std::uint32_t>(slots_.size()));
    basic::write_be32(dst + 4, static_cast<std::uint32_t>(record));
    for (std::size_t i = 0; i < slots_.size(); ++i)
        if (slots_[i].serialize(dst + 8 + i * static_cast<std::size_t>(record)) != 0) return -1;
    return 0;
}

int BankManager::deserialize(const std::uint8_t* src, std::size_t available) {
    if (src == nullptr || available < 8) return -1;
    const std::size_t count = basic::read_be32(src);
    const std::size_t record = basic::read_be32(src + 4);
    // Sizes are checked before anything is built, in a width that cannot overflow.
    if (count == 0 || record == 0 || count > (available - 8) / record) return -1;
    std::deque<ProgramSlot> slots(count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t* at = src + 8 + i * record;
        if (ProgramSlot::record_size(at, record) != record) return -1;
        if (slots[i].deserialize(at, record) != 0) return -1;
    }
    slots_ = std::move(slots);
    return 0;
}

} // namespace zevu
