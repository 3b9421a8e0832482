#pragma once

#include "presets/program_slot.h"

#include <deque>

namespace zevu {

// An ordered bank of programs, never empty; all slots of a bank have the same record size.
class BankManager : public basic::SerializableInterface {
public:
    BankManager() : slots_(1) {}

    int get_nbr_programs() const { return static_cast<int>(slots_.size()); }
    void resize(int count) { slots_.resize(static_cast<std::size_t>(count < 1 ? 1 : count)); }
    void get_program(int index, ProgramSlot& slot) const {
        slot = slots_[static_cast<std::size_t>(index)];
    }
    void set_program(int index, const ProgramSlot& slot) {
        slots_[static_cast<std::size_t>(index)] = slot;
    }
    ProgramSlot& use_program(int index) { return slots_[static_cast<std::size_t>(index)]; }
    const ProgramSlot& use_program(int index) const {
        return slots_[static_cast<std::size_t>(index)];
    }

    // Refuses (-1) an image that declares no programs, whose records reach past `available`,
    // or whose records are not the size the image declares; nothing changes then.
    int deserialize(const std::uint8_t* src, std::size_t available) override;
    int serialize(std::uint8_t* dst) const override;
    int get_serialized_size() const override;

    bool operator==(const BankManager& o) const { return slots_ == o.slots_; }

private:
    std::deque<ProgramSlot> slots_;
};

} // namespace zevu
