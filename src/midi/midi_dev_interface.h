#pragma once

#include "config/setting_client_interface.h"
#include "framework/midi_receiver_interface.h"

#include <cstdint>

namespace zevu {

class DspInterface;
class MidiMgr;

// A MIDI port the device selector can make current. Its owner is the MIDI manager, through
// which it reaches the algorithm and the algorithm's MIDI receiver.
//
// Threads: created, reset, opened and closed on the start-up or editor thread while the device
// is not linked to the manager; the block steps run on the audio thread through the manager's
// link; an input's decoding runs on the thread that delivers MIDI.
class MidiDevInterface : public basic::SettingClientInterface {
public:
    // Start-up, shutdown or editor thread, once the manager's link no longer holds it.
    ~MidiDevInterface() override = default;

    // No device keeps settings of its own: any thread; wait-free.
    int write_settings(basic::ConfKeyMulti&) override { return 0; }
    // No device keeps settings of its own: any thread; wait-free.
    int read_settings(basic::ConfKeyMulti&) override { return 0; }
    // Start-up or editor thread, before open and not while linked; no allocation. 0 on success.
    virtual int reset() = 0;
    // Start-up or editor thread, before it is linked; system ports call the driver and may
    // block. 0 on success.
    virtual int open() = 0;
    // Start-up, shutdown or editor thread, after it is unlinked; system ports call the driver
    // and may block (until its callback returns). 0 on success.
    virtual int close() = 0;
    // Audio thread, at each block start, through the manager's link; no allocation, never
    // blocks (decodes queued input into parameter changes; hands gathered output to the host).
    virtual void begin_block() {}
    // Audio thread, at each block end, through the manager's link; no allocation, never blocks.
    virtual void end_block() {}

    // Start-up or editor thread, before open; wait-free; the manager is not owned.
    void set_owner(MidiMgr* manager);
    // Any thread; wait-free: the manager, not owned.
    MidiMgr* get_owner() const { return manager_; }

protected:
    MidiMgr* manager_ = nullptr;                // not owned
    DspInterface* algo_ = nullptr;              // not owned
    MidiReceiverInterface* receiver_ = nullptr; // not owned
};

class MidiInInterface : public MidiDevInterface {
public:
    // Audio thread: called with 0 at each block start by ports that deliver MIDI there; no
    // allocation, never blocks.
    virtual void block_hook(std::int32_t) {}
};

// An output port: the receiver's messages become 4-byte packets.
class MidiOutInterface : public MidiDevInterface, public MidiReceiverInterface {
public:
    // Any thread that sends MIDI (an echo runs on the thread that changed the parameter); no
    // allocation; the host's stream is lock-free, a system port calls its driver and may block.
    // Whether the packet went out.
    virtual bool send_packet(int status, int data1, int data2, int data3) = 0;
};

} // namespace zevu
