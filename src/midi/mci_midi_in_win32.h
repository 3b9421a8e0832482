#pragma once

#include "midi/lock_free_ring_fifo.h"
#include "midi/midi_in_cc_mixin.h"

#include <cstdint>

namespace zevu {

// A Windows MIDI input port. The driver's thread queues short messages; the audio thread takes
// them all at the next block start, so they act at the start of that block.
class MciMidiIn : public MidiInCcMixin {
public:
    struct Event {
        std::uint32_t status = 0, data1 = 0, data2 = 0, time = 0;
    };
    static constexpr std::size_t FifoCapacity = 4000;

    explicit MciMidiIn(unsigned device_number);
    ~MciMidiIn() override;
    MciMidiIn(const MciMidiIn&) = delete;
    MciMidiIn& operator=(const MciMidiIn&) = delete;

    int open() override;
    int close() override;
    void begin_block() override;

    // A short message as the driver delivers it (status in the low byte); false when dropped.
    bool receive(std::uintptr_t message, std::uintptr_t time);

private:
    unsigned device_;
    void* handle_ = nullptr;
    basic::LockFreeRingFifo<Event> fifo_{FifoCapacity};
};

} // namespace zevu
