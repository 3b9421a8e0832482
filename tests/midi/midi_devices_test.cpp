/*
 * Tests how MIDI ports are chosen and used: the host stream and a second port kind in the
 * dispatcher, choosing by settings, decoding host input, the host output buffer, and the lock-free
 * ring FIFO. FakeComponent lists fixed port names and hands out member devices whose open result a
 * test can set. This lets a failed open be checked without real hardware. The Concurrent tests run
 * producers on extra threads while the test thread flushes or looks up bindings. They check that
 * no packet, element or binding is lost or mixed up.
 */
#include "config/conf_key.h"
#include "config/conf_key_factory.h"
#include "framework/controller_key.h"
#include "midi/lock_free_ring_fifo.h"
#include "midi/midi_dev_sel_comp_interface.h"
#include "midi/midi_rig.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace testing_support;

namespace {

// A port kind whose devices fail to open when told to.
struct FakeInput : zevu::MidiInInterface {
    // open counts its calls and returns open_result, so a test can make opening fail. close counts
    // its calls so a test can check the device was released.
    int open_result = 0, opened = 0, closed = 0;
    int reset() override { return 0; }
    int open() override { return ++opened, open_result; }
    int close() override { return ++closed, 0; }
};
struct FakeOutput : zevu::MidiOutInterface {
    int open_result = 0;
    int reset() override { return 0; }
    int open() override { return open_result; }
    int close() override { return 0; }
    bool send_packet(int, int, int, int) override { return true; }
};
// The component lists two inputs but only one output. Its create calls always return the same
// member devices, so a test can inspect them directly.
struct FakeComponent : zevu::MidiDevSelCompInterface {
    std::vector<std::string> names{"Port A", "Port B"};
    FakeInput input;
    FakeOutput output;
    int released = 0;
    int init() override { return 0; }
    int enumerate_inputs() override {
        // Names are appended through the owner after those of components added earlier. After the
        // host stream at 0, "Port A" becomes 1 and "Port B" becomes 2.
        for (const auto& n : names)
            owner_->add_input_name(n);
        return 0;
    }
    int enumerate_outputs() override {
        owner_->add_output_name(names[0]);
        return 0;
    }
    zevu::MidiInInterface* create_input(int) override { return &input; }
    zevu::MidiOutInterface* create_output(int) override { return &output; }
    void release_input() override { ++released; }
    void release_output() override {}
};

// The host's stream and a second kind of port, as the system's ports follow the host's.
struct PortsRig {
    FakeComponent ports;
    // ports is declared first, so it is built before rig uses it and destroyed after rig is gone.
    MidiRig rig{0, &ports};
};

std::string port_settings(const std::string& in) {
    // Builds settings text of the form root.midi.port_in.name = "<in>" and nothing else, so no
    // output is named.
    return "root =\n{\n midi =\n {\n  port_in =\n  {\n   name = \"" + in + "\"\n  }\n }\n}\n";
}

} // namespace

TEST(MidiDevices, TheHostStreamIsListedFirstAndOpenAfterStartUp) {
    MidiRig rig;
    // With no extra component, each direction lists only the host stream.
    ASSERT_EQ(rig.dispatcher.get_nbr_inputs(), 1);
    ASSERT_EQ(rig.dispatcher.get_nbr_outputs(), 1);
    EXPECT_EQ(rig.dispatcher.get_input_name(0), "VST MIDI In interface");
    EXPECT_EQ(rig.dispatcher.get_output_name(0), "VST MIDI Out interface");
    EXPECT_EQ(rig.dispatcher.get_current_input(), 0);
    EXPECT_EQ(rig.dispatcher.get_current_output(), 0);
    EXPECT_TRUE(rig.vst.use_input().is_open());
    EXPECT_EQ(rig.midi.get_midi_in(), &rig.vst.use_input());
    EXPECT_EQ(rig.midi.get_midi_out(), &rig.vst.use_output());
}

TEST(MidiDevices, SelectionFollowsSettingsByNameInAnyCase) {
    PortsRig r;
    MidiRig& rig = r.rig;
    FakeComponent& ports = r.ports;
    auto read = [&](const std::string& name) {
        int error = 0;
        auto key = basic::ConfKeyFactory::shared().create_from_text(port_settings(name), error);
        // The dynamic_cast result is dereferenced without a check, so this relies on the text
        // parsing to a multi key.
        return rig.midi.read_settings(*dynamic_cast<basic::ConfKeyMulti*>(key.get()));
    };
    // The match ignores case: "port b" selects "Port B" at index 2.
    EXPECT_EQ(read("port b"), 0);
    EXPECT_EQ(rig.dispatcher.get_current_input(), 2);
    EXPECT_EQ(rig.midi.get_midi_in(), &ports.input);
    EXPECT_FALSE(rig.vst.use_input().is_open()) << "the host stream closes when left";
    EXPECT_EQ(rig.dispatcher.get_current_output(), 0) << "no port_out: the output stays";
    // "none" selects no input, which closes the fake input once.
    EXPECT_EQ(read("none"), 0);
    EXPECT_EQ(rig.dispatcher.get_current_input(), -1);
    EXPECT_EQ(rig.midi.get_midi_in(), nullptr);
    EXPECT_EQ(ports.input.closed, 1);
}

TEST(MidiDevices, ADeviceThatFailsToOpenIsNotSelected) {
    PortsRig r;
    MidiRig& rig = r.rig;
    r.ports.input.open_result = -1;
    // The fake's open returns -1, so the selection is refused and no input is left selected.
    EXPECT_EQ(rig.dispatcher.select_input(1), -1);
    EXPECT_EQ(rig.dispatcher.get_current_input(), -1);
    EXPECT_EQ(rig.midi.get_midi_in(), nullptr);
    // The failing input ends the default opening before the output is touched.
    rig.dispatcher.select_output(-1);
    // A dispatcher holding only the failing component. open_default returns the input's -1, and
    // the output stays unselected.
    zevu::MidiDevSelDispatcher only_ports;
    FakeComponent failing;
    failing.input.open_result = -1;
    only_ports.add_component(&failing);
    ASSERT_EQ(only_ports.start(), 0);
    EXPECT_EQ(only_ports.open_default(true), -1);
    EXPECT_EQ(only_ports.get_current_output(), -1);
}

TEST(MidiDevices, NoteOnWithVelocityZeroArrivesAsNoteOffAndEveryMessageAlsoRaw) {
    struct Receiver : zevu::MidiReceiverInterface {
        std::vector<std::string> calls;
        int note_on(int, int, float, int, float, int) override { return calls.push_back("on"), 0; }
        int note_off(int, int note, float v) override {
            return calls.push_back("off " + std::to_string(note) + " " + std::to_string(v)), 0;
        }
        int channel_message(int ch, int type, int d1, int d2) override {
            calls.push_back("raw " + std::to_string(ch) + " " + std::to_string(type) + " " +
                            std::to_string(d1) + " " + std::to_string(d2));
            return 0;
        }
        int set_time(int offset) override {
            return calls.push_back("at " + std::to_string(offset)), 0;
        }
    } receiver;
    MidiRig rig;
    rig.midi.init(&receiver, &rig.algo, &rig.dispatcher, &rig.cmd);
    rig.dispatcher.init_components();
    // 0x92 is a note on for channel 2 (zero-based) with velocity 0. It arrives as a note off with
    // velocity 0, then as raw type 9. The clock byte 0xF8 gets its own time stamp at offset 17 but
    // no raw channel message.
    rig.send({{0x92, 60, 0}, {0xF8, 0, 0}}, 17);
    EXPECT_EQ(receiver.calls,
              (std::vector<std::string>{"at 17", "off 60 0.000000", "raw 2 9 60 0", "at 17"}));
}

TEST(MidiDevices, HostOutputDropsPacketsBeyondItsCapacityAndKeepsTheHandedBufferIntact) {
    MidiRig rig;
    zevu::Vst2MidiOut& out = rig.vst.use_output();
    // Fills the output to Capacity; the next packet is refused.
    for (int i = 0; i < zevu::Vst2MidiOut::Capacity; ++i)
        ASSERT_TRUE(out.send_packet(0xB0, i & 127, 1, 0));
    EXPECT_FALSE(out.send_packet(0xB0, 1, 2, 0));
    rig.next_block();
    // The whole full buffer goes to the host as one batch in the next block.
    ASSERT_EQ(rig.handed.size(), 1u);
    EXPECT_EQ(rig.handed[0].size(), static_cast<std::size_t>(zevu::Vst2MidiOut::Capacity));

    // Record where the host's copy lives: the next packets must not land there.
    rig.host_answer = 1;
    vst2::VstEvents* seen = nullptr;
    struct Spy {
        // Stores the VstEvents pointer handed to the host in the effect's user field, so the test
        // can look at that list after more sends.
        static std::intptr_t VST2_CALL cb(vst2::AEffect* e, std::int32_t, std::int32_t,
                                          std::intptr_t, void* ptr, float) {
            *static_cast<vst2::VstEvents**>(e->user) = static_cast<vst2::VstEvents*>(ptr);
            return 1;
        }
    };
    vst2::AEffect spy_effect{};
    spy_effect.user = &seen;
    rig.vst.set_host(&Spy::cb, &spy_effect);
    out.send_packet(0x90, 60, 100, 0);
    rig.midi.begin_block();
    ASSERT_NE(seen, nullptr);
    ASSERT_EQ(seen->numEvents, 1);
    const auto* first = reinterpret_cast<const vst2::VstMidiEvent*>(seen->events[0]);
    out.send_packet(0x80, 61, 0, 0);
    out.send_packet(0x80, 62, 0, 0);
    // Packets sent after the handover must not grow or overwrite the list the host holds: the
    // count stays 1 and the first event still carries note 60.
    EXPECT_EQ(seen->numEvents, 1);
    EXPECT_EQ(first->midiData[1], 60) << "the host may still read what it was handed";
    EXPECT_EQ(first->byteSize, static_cast<int>(sizeof(vst2::VstMidiEvent)));
}

TEST(MidiDevices, AClosedHostOutputKeepsItsPackets) {
    MidiRig rig;
    // With no output selected, packets stay queued. Reselecting output 0 delivers them at the next
    // block.
    rig.dispatcher.select_output(-1);
    rig.vst.use_output().send_packet(0xB0, 1, 2, 0);
    EXPECT_TRUE(rig.next_block().empty());
    rig.dispatcher.select_output(0);
    EXPECT_EQ(rig.next_block(), (std::vector<Packet>{{0xB0, 1, 2, 0}}));
}

TEST(LockFreeRingFifo, HoldsOneLessThanItsCapacity) {
    // A FIFO built for 4000 takes 3999 elements; the 4000th push fails until one is popped.
    basic::LockFreeRingFifo<int> fifo(4000);
    for (int i = 0; i < 3999; ++i)
        ASSERT_TRUE(fifo.push(i)) << i;
    EXPECT_FALSE(fifo.push(3999));
    int v = -1;
    for (int i = 0; i < 3999; ++i) {
        ASSERT_TRUE(fifo.pop(v));
        ASSERT_EQ(v, i);
    }
    EXPECT_FALSE(fifo.pop(v));
    EXPECT_TRUE(fifo.push(7)) << "room again once read";
}

TEST(Concurrent, RingFifoDeliversEveryElementInOrderAcrossThreads) {
    // 64 slots against 200000 elements force many wrap-arounds and full or empty waits. Four-int
    // elements show whether a pop ever sees a half-written element.
    basic::LockFreeRingFifo<std::array<int, 4>> fifo(64);
    constexpr int Count = 200000;
    std::thread producer([&] {
        for (int i = 0; i < Count;) {
            if (fifo.push({i, i + 1, i + 2, i + 3}))
                ++i;
            else
                std::this_thread::yield();
        }
    });
    int expected = 0;
    std::array<int, 4> e{};
    while (expected < Count) {
        if (!fifo.pop(e)) {
            std::this_thread::yield();
            continue;
        }
        ASSERT_EQ(e, (std::array<int, 4>{expected, expected + 1, expected + 2, expected + 3}));
        ++expected;
    }
    producer.join();
}

TEST(Concurrent, HostOutputTakesPacketsFromSeveralThreadsWhileTheAudioThreadFlushes) {
    MidiRig rig;
    // The callback is a captureless static function, so the counters must be static. They are
    // reset here because statics keep their values if the test runs again.
    static std::atomic<long> received{0}, bad{0};
    received = 0;
    bad = 0;
    struct Counter {
        static std::intptr_t VST2_CALL cb(vst2::AEffect*, std::int32_t, std::int32_t, std::intptr_t,
                                          void* ptr, float) {
            const auto* events = static_cast<const vst2::VstEvents*>(ptr);
            vst2::VstEvent* const* list = events->events; // longer than declared
            for (int i = 0; i < events->numEvents; ++i) {
                const auto* m = reinterpret_cast<const vst2::VstMidiEvent*>(list[i]);
                if (m->type != vst2::kVstMidiType || (m->midiData[0] & 0xF0) != 0xB0) ++bad;
            }
            received += events->numEvents;
            return 1;
        }
    };
    vst2::AEffect effect{};
    rig.vst.set_host(&Counter::cb, &effect);
    zevu::Vst2MidiOut& out = rig.vst.use_output();
    constexpr int PerThread = 20000;
    std::atomic<int> done{0};
    auto produce = [&](int channel) {
        for (int i = 0; i < PerThread;) {
            if (out.send_packet(0xB0 | channel, i & 127, 0, 0))
                ++i;
            else
                std::this_thread::yield();
        }
        ++done;
    };
    std::thread a(produce, 1), b(produce, 2);
    // The loop keeps flushing until both producers are done and nothing is pending. Checking done
    // first means packets sent at the very end still get flushed.
    while (done.load() < 2 || out.pending() > 0)
        rig.midi.begin_block();
    a.join();
    b.join();
    EXPECT_EQ(received.load(), 2L * PerThread);
    EXPECT_EQ(bad.load(), 0);
}

TEST(Concurrent, ControllerLookUpsWhileTheEditorRebinds) {
    MidiRig rig;
    std::atomic<bool> stop{false};
    std::thread editor([&] {
        for (int round = 0; round < 2000; ++round) {
            // Parameter 3 alternates between CC 7 and CC 8. The last round, 1999, is odd, so it
            // ends on CC 8, which the final check expects.
            rig.midi.bind(3, 7 + round % 2, 0);
            rig.midi.bind(4, zevu::controller_key::TypeRpn, round % 50);
        }
        stop = true;
    });
    long hits = 0;
    while (!stop.load()) {
        const auto m = rig.midi.map_controller(zevu::controller_key::cc(7), 127);
        // A lookup during a rebind may find no target, but any target it does find must be 3.
        if (m.target >= 0) {
            ASSERT_EQ(m.target, 3);
            ++hits;
        }
    }
    editor.join();
    EXPECT_EQ(rig.midi.key_of(3), zevu::controller_key::cc(8));
}
