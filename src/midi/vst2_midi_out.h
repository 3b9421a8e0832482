#pragma once

#include "midi/midi_out_4b_packet_mixin.h"
#include "vst2/vst2_abi.h"

#include <array>
#include <atomic>
#include <cstdint>

namespace zevu {

class Vst2Component;

// MIDI to the host's event stream. Packets gather in one of two buffers; at each block start
// the gathered buffer goes to the host and the other one starts filling. The host may read the
// buffer it got until the next block start, so it stays untouched until then.
//
// Packets come from any thread that echoes a parameter, the flush from the audio thread. A
// packet reserves its place with one atomic step on a word naming the filling buffer and its
// count, writes the event, then counts itself as written. The flush hands a buffer over only
// when every reserved event is written and no reservation slipped in; otherwise it tries again
// at the next block. Nobody waits.
class Vst2MidiOut : public MidiOut4BPacketMixin {
public:
    static constexpr int Capacity = 1024;

    explicit Vst2MidiOut(Vst2Component* component = nullptr);

    int reset() override;
    int open() override;
    int close() override;
    void begin_block() override;
    bool send_packet(int status, int data1, int data2, int data3) override;

    bool is_open() const { return open_.load(std::memory_order_acquire); }
    // Events gathered and not yet handed over.
    int pending() const;

private:
    struct Buffer {
        // VstEvents ends in a two-pointer array; the host reads numEvents pointers from there.
        struct Header {
            std::int32_t numEvents;
            std::intptr_t reserved;
            vst2::VstEvent* events[Capacity];
        } header{};
        std::array<vst2::VstMidiEvent, Capacity> events{};
        std::atomic<int> written{0};
    };
    // Filling buffer in bit 16, reserved count below.
    static constexpr std::uint32_t BufferBit = 1u << 16;
    static constexpr std::uint32_t CountMask = BufferBit - 1;

    Vst2Component* component_;
    std::array<Buffer, 2> buffers_;
    std::atomic<std::uint32_t> state_{0};
    std::atomic<bool> open_{false};
};

} // namespace zevu
