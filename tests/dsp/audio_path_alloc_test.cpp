#include "dsp/distortion_stage.h"
#include "dsp/filter_stage.h"
#include "dsp/shelf_stage.h"
#include "midi/midi_rig.h"
#include "support/algo_rig.h"
#include "support/alloc_counter.h"
#include "support/signal.h"

#include <gtest/gtest.h>

using testing_support::AllocationProbe;

namespace {

// Once the sample rate is set, the stages run, change parameters and clear without touching
// the heap: the audio thread must never wait on an allocator.
TEST(AudioPath, StagesNeverAllocateAfterSetSampleRate) {
    zevu::PluginInternal plugin;
    FilterStage filter;
    DistortionStage dist;
    ShelfStage shelf;
    filter.initialise(plugin, 0);
    dist.initialise(plugin, 0);
    shelf.initialise(plugin, 0);
    for (float rate : {44100.0f, 96000.0f}) {
        filter.set_sample_rate(rate);
        dist.set_sample_rate(rate);
        shelf.set_sample_rate(rate);
    }
    auto in = testing_support::noise(256 * 40);
    std::vector<float> buf(256);

    AllocationProbe probe;
    for (int b = 0; b < 40; ++b) {
        filter.use_type()->change_value(b % 4);
        filter.use_cutoff()->use_depth_param()->change_value(0.5);
        filter.use_cutoff()->use_waveform_param()->change_value(b % 10);
        dist.use_level()->use_main()->change_value((b % 3) * 0.4);
        dist.use_type()->change_value((b % 5) * 0.25);
        shelf.use_level()->change_value((b % 2) * 0.5);
        filter.control_update(256);
        dist.control_update(256);
        shelf.control_update(256);
        filter.process_from(in.data() + 256 * b, buf.data(), 256);
        dist.process(buf.data(), 256);
        shelf.process(buf.data(), 256);
        if (b == 20) {
            filter.clear();
            dist.clear();
            shelf.clear();
        }
    }
    EXPECT_EQ(probe.count(), 0);
}

// The whole effect: process calls of every size, in both modes, with parameter changes,
// tempo changes, a reset and the line resets of "Flags" on the way; the second line fading in
// and out, filter types crossfading and delay times gliding.
TEST(AudioPath, AlgoNeverAllocatesWhileProcessing) {
    testing_support::FakeHost host;
    host.can_tempo = 1.0;
    testing_support::AlgoRig rig(48000.0f, &host);
    rig.set("Flags", 64 + 32);
    rig.set("D2 filt cutoff LFO depth", 0.5);
    rig.set("Tap 2 level", 1.0);
    auto l = testing_support::noise(20000, 1), r = testing_support::noise(20000, 2);
    std::vector<float> ol(20000), or_(20000);
    zevu::NormalizedParamInterface* fdbk = rig.param("D1 fdbk");
    zevu::NormalizedParamInterface* flags = rig.param("Flags");
    zevu::NormalizedParamInterface* time = rig.param("Tap 2 time");
    zevu::NormalizedParamInterface* line_time = rig.param("D1 time");
    zevu::NormalizedParamInterface* type = rig.param("D2 filt type");

    AllocationProbe probe;
    int pos = 0, k = 0;
    for (int len : {1, 7, 255, 256, 1000, 4096, 333, 2048, 512, 512}) {
        float* ins[2] = {l.data() + pos, r.data() + pos};
        float* outs[2] = {ol.data() + pos, or_.data() + pos};
        fdbk->change_normalized(0.1f * static_cast<float>(k % 9));
        time->change_normalized(0.05f * static_cast<float>(k % 7));
        line_time->change_normalized(0.7f + 0.01f * static_cast<float>(k % 5));
        type->change_normalized(static_cast<float>(k % 4) / 3.0f);
        flags->change_normalized((k % 2) ? 0.375f : (64 + 32 + 8) / 256.0f);
        rig.algo->set_tempo(100.0f + static_cast<float>(k));
        if (k == 5) rig.algo->reset();
        if (k % 2)
            rig.algo->process_adding(outs, ins, len, 0);
        else
            rig.algo->process_replacing(outs, ins, len, 0);
        pos += len;
        ++k;
    }
    EXPECT_EQ(probe.count(), 0);
}

} // namespace

namespace {

// Counts what the plug-in hands the host, without allocating.
std::intptr_t VST2_CALL counting_host(vst2::AEffect* e, std::int32_t op, std::int32_t,
                                      std::intptr_t, void* ptr, float) {
    if (op == vst2::audioMasterProcessEvents)
        *static_cast<long*>(e->user) += static_cast<const vst2::VstEvents*>(ptr)->numEvents;
    return 1;
}

} // namespace

// MIDI on the audio thread: host events mapped to parameters and LFO phases, echoes gathered
// and handed to the host at block starts.
TEST(AudioPath, MidiNeverAllocates) {
    testing_support::MidiRig rig;
    rig.cmd.changes.reserve(4096);
    long handed = 0;
    vst2::AEffect effect{};
    effect.user = &handed;
    rig.vst.set_host(&counting_host, &effect);
    rig.midi.bind(2, 7, 0);

    AllocationProbe probe;
    for (int b = 0; b < 50; ++b) {
        rig.midi.begin_block();
        rig.send({{0xB0, 7, b & 127},
                  {0xB0, 99, 5},
                  {0xB0, 98, 0},
                  {0xB0, 6, b & 127},
                  {0xB0, 99, 121 & 127},
                  {0xB0, 6, 64},
                  {0x90, 60, 100},
                  {0x80, 60, 0},
                  {0xE0, 0, 80},
                  {0xC0, 3, 0}});
        rig.midi.echo_param(0, 2, 0.25f * (b % 4));
        rig.midi.echo_param(0, 5, 0.5f);
        rig.midi.set_time(0);
        rig.midi.end_block();
    }
    EXPECT_EQ(probe.count(), 0);
    EXPECT_GT(handed, 0);
    EXPECT_FALSE(rig.cmd.changes.empty());
}
