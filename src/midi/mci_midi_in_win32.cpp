/*
 * Receives short MIDI messages from one system input port and decodes them at the start of each
 * block. The driver callback runs on a system thread and pushes each unpacked message into the
 * single-producer ring. begin_block drains that ring and decodes every event at time zero. The
 * driver only calls back while the port is open.
 */
#include "midi/mci_midi_in_win32.h"

#include <windows.h>
// The multimedia declarations build on the types above.
#include <mmsystem.h>

namespace zevu {

namespace {

void CALLBACK driver_callback(HMIDIIN, UINT message, DWORD_PTR instance, DWORD_PTR param1,
                              DWORD_PTR param2) {
    // Only short messages; system exclusive and driver notices are not ours.
    if (message != MIM_DATA || instance == 0) return;
    // instance is the this pointer given to midiInOpen.
    reinterpret_cast<MciMidiIn*>(instance)->receive(param1, param2);
}

} // namespace

MciMidiIn::MciMidiIn(unsigned device_number) : device_(device_number) {}

MciMidiIn::~MciMidiIn() {
    close();
}

bool MciMidiIn::receive(std::uintptr_t message, std::uintptr_t time) {
    Event e;
    // A short message packs the status in the low byte and the data bytes above it. For example,
    // 0x7F3C90 gives status 0x90, data1 0x3C and data2 0x7F.
    e.status = static_cast<std::uint32_t>(message & 0xFF);
    e.data1 = static_cast<std::uint32_t>((message >> 8) & 0xFF);
    e.data2 = static_cast<std::uint32_t>((message >> 16) & 0xFF);
    e.time = static_cast<std::uint32_t>(time);
    return fifo_.push(e);
}

int MciMidiIn::open() {
    if (close() != 0) return -1;
    HMIDIIN handle = nullptr;
    if (midiInOpen(&handle, device_, reinterpret_cast<DWORD_PTR>(&driver_callback),
                   reinterpret_cast<DWORD_PTR>(this), CALLBACK_FUNCTION) != MMSYSERR_NOERROR)
        return -1;
    handle_ = handle;
    if (midiInStart(handle) != MMSYSERR_NOERROR) {
        close();
        return -1;
    }
    return 0;
}

int MciMidiIn::close() {
    if (handle_ == nullptr) return 0;
    auto* handle = static_cast<HMIDIIN>(handle_);
    midiInStop(handle);
    midiInReset(handle);
    // If closing fails the handle is kept, so a later close or open tries again.
    if (midiInClose(handle) != MMSYSERR_NOERROR) return -1;
    handle_ = nullptr;
    return 0;
}

void MciMidiIn::begin_block() {
    block_hook(0);
    Event e;
    while (fifo_.pop(e)) {
        if (receiver_ != nullptr) receiver_->set_time(0);
        decode_message(static_cast<int>(e.status), static_cast<int>(e.data1),
                       static_cast<int>(e.data2), 0.0);
    }
}

} // namespace zevu
