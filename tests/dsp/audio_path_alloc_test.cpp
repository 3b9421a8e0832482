#include "dsp/distortion_stage.h"
#include "dsp/filter_stage.h"
#include "dsp/shelf_stage.h"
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

} // namespace
