/*
 * Collects outgoing packets, from any thread, into one of two event buffers and hands a full
 * buffer to the host at the start of a block. A single atomic word, state_, holds which buffer is
 * filling (BufferBit) and how many slots are reserved (CountMask). send_packet reserves a slot by
 * compare-exchange and then fills it. begin_block sends only when every reserved slot has been
 * written, swapping buffers and zeroing the count in one step.
 */
#include "midi/vst2_midi_out.h"

#include "midi/vst2_midi_dev_sel_comp.h"

#include <cstddef>
#include <cstring>

namespace zevu {

Vst2MidiOut::Vst2MidiOut(Vst2Component* component) : component_(component) {
    reset();
}

int Vst2MidiOut::reset() {
    // The host reads the header as a VstEvents, so the count and the pointer list must sit at the
    // same offsets.
    static_assert(offsetof(Buffer::Header, numEvents) == offsetof(vst2::VstEvents, numEvents) &&
                      offsetof(Buffer::Header, events) == offsetof(vst2::VstEvents, events),
                  "the host reads the list where VstEvents has it");
    for (Buffer& b : buffers_) {
        std::memset(&b.header, 0, sizeof(b.header));
        std::memset(b.events.data(), 0, sizeof(b.events));
        // Each pointer targets the same buffer's own event slot, so the pointers are set here and
        // not per packet.
        for (int i = 0; i < Capacity; ++i)
            b.header.events[i] =
                reinterpret_cast<vst2::VstEvent*>(&b.events[static_cast<std::size_t>(i)]);
        b.written.store(0, std::memory_order_relaxed);
    }
    // State 0 means buffer 0 is filling and no slots are taken.
    state_.store(0, std::memory_order_release);
    return 0;
}

int Vst2MidiOut::open() {
    open_.store(true, std::memory_order_release);
    return 0;
}

int Vst2MidiOut::close() {
    open_.store(false, std::memory_order_release);
    return 0;
}

bool Vst2MidiOut::send_packet(int status, int data1, int data2, int data3) {
    std::uint32_t s = state_.load(std::memory_order_acquire);
    do {
        // A full buffer refuses the packet with false, and no slot is taken. A failed compare
        // reloads s and checks the count again.
        if ((s & CountMask) >= static_cast<std::uint32_t>(Capacity)) return false;
    } while (!state_.compare_exchange_weak(s, s + 1, std::memory_order_acq_rel,
                                           std::memory_order_acquire));
    // The state before the increment names both the buffer and the slot index this packet owns.
    Buffer& b = buffers_[(s & BufferBit) != 0 ? 1 : 0];
    vst2::VstMidiEvent& e = b.events[s & CountMask];
    std::memset(&e, 0, sizeof(e));
    e.type = vst2::kVstMidiType;
    e.byteSize = static_cast<std::int32_t>(sizeof(vst2::VstMidiEvent));
    e.deltaFrames = 0;
    e.midiData[0] = static_cast<char>(status);
    e.midiData[1] = static_cast<char>(data1);
    e.midiData[2] = static_cast<char>(data2);
    e.midiData[3] = static_cast<char>(data3);
    // written counts finished slots, and the release publishes the event bytes before begin_block
    // sees the count.
    b.written.fetch_add(1, std::memory_order_release);
    return true;
}

int Vst2MidiOut::pending() const {
    return static_cast<int>(state_.load(std::memory_order_acquire) & CountMask);
}

void Vst2MidiOut::begin_block() {
    if (!is_open()) return;
    std::uint32_t s = state_.load(std::memory_order_acquire);
    const std::uint32_t count = s & CountMask;
    // With nothing reserved, no buffer goes to the host and no swap happens.
    if (count == 0) return;
    const int filling = (s & BufferBit) != 0 ? 1 : 0;
    Buffer& full = buffers_[static_cast<std::size_t>(filling)];
    // A slot that is reserved but not yet written holds the swap back until a later block.
    if (full.written.load(std::memory_order_acquire) != static_cast<int>(count)) return;
    // The other buffer went to the host a block ago (or never): free to fill again.
    Buffer& next = buffers_[static_cast<std::size_t>(1 - filling)];
    // The buffer about to fill starts with no finished slots.
    next.written.store(0, std::memory_order_relaxed);
    const std::uint32_t swapped = filling != 0 ? 0u : BufferBit;
    // The swap flips the buffer bit and zeroes the count in one step. It fails if a packet
    // reserved a slot after s was read.
    if (!state_.compare_exchange_strong(s, swapped, std::memory_order_acq_rel,
                                        std::memory_order_acquire))
        return; // a packet slipped in; it goes with the next block
    // The count goes into the header only now, just before the host reads the list.
    full.header.numEvents = static_cast<std::int32_t>(count);
    if (component_ != nullptr)
        component_->send_events(reinterpret_cast<vst2::VstEvents*>(&full.header));
}

} // namespace zevu
