#pragma once

#include "config/setting_client_interface.h"
#include "framework/midi_receiver_interface.h"

#include <cstdint>

namespace zevu {

class DspInterface;
class MidiMgr;

// A MIDI port the device selector can make current. Its owner is the MIDI manager, through
// which it reaches the algorithm and the algorithm's MIDI receiver.
class MidiDevInterface : public basic::SettingClientInterface {
public:
    ~MidiDevInterface() override = default;

    // No device keeps settings of its own.
    int write_settings(basic::ConfKeyMulti&) override { return 0; }
    int read_settings(basic::ConfKeyMulti&) override { return 0; }
    virtual int reset() = 0;
    virtual int open() = 0;
    virtual int close() = 0;
    virtual void begin_block() {}
    virtual void end_block() {}

    void set_owner(MidiMgr* manager);
    MidiMgr* get_owner() const { return manager_; }

protected:
    MidiMgr* manager_ = nullptr;
    DspInterface* algo_ = nullptr;
    MidiReceiverInterface* receiver_ = nullptr;
};

class MidiInInterface : public MidiDevInterface {
public:
    // Called with 0 at each block start by ports that deliver MIDI there.
    virtual void block_hook(std::int32_t) {}
};

// An output port: the receiver's messages become 4-byte packets.
class MidiOutInterface : public MidiDevInterface, public MidiReceiverInterface {
public:
    // Whether the packet went out.
    virtual bool send_packet(int status, int data1, int data2, int data3) = 0;
};

} // namespace zevu
