/*
 * Drives one Windows MIDI output device: open and close take or release a handle, and each packet
 * becomes one short message.
 */
#include "midi/mci_midi_out_win32.h"

#include <windows.h>
// The multimedia declarations build on the types above.
#include <mmsystem.h>

namespace zevu {

MciMidiOut::MciMidiOut(unsigned device_number) : device_(device_number) {}

MciMidiOut::~MciMidiOut() {
    close();
}

int MciMidiOut::open() {
    // Opening twice keeps the existing handle and returns 0.
    if (handle_ != nullptr) return 0;
    HMIDIOUT handle = nullptr;
    if (midiOutOpen(&handle, device_, 0, 0, CALLBACK_NULL) != MMSYSERR_NOERROR) return -1;
    handle_ = handle;
    return 0;
}

int MciMidiOut::close() {
    if (handle_ == nullptr) return 0;
    // If the driver refuses to close, the handle is kept so a later close can retry.
    if (midiOutClose(static_cast<HMIDIOUT>(handle_)) != MMSYSERR_NOERROR) return -1;
    handle_ = nullptr;
    return 0;
}

bool MciMidiOut::send_packet(int status, int data1, int data2, int data3) {
    if (handle_ == nullptr) return false;
    // Bytes are masked and packed low to high, e.g. status 0x90, data1 60, data2 100 gives
    // 0x00643C90.
    const DWORD message =
        static_cast<DWORD>(status & 0xFF) | static_cast<DWORD>(data1 & 0xFF) << 8 |
        static_cast<DWORD>(data2 & 0xFF) << 16 | static_cast<DWORD>(data3 & 0xFF) << 24;
    return midiOutShortMsg(static_cast<HMIDIOUT>(handle_), message) == MMSYSERR_NOERROR;
}

} // namespace zevu
