/*
 * Tests offline rendering through Vst2Target, driving the plug-in library named by MOXIDEL_PLUGIN.
 * They check that the echo delay follows the tempo passed as the host's, that timed MIDI
 * controller messages change a parameter partway through a render, and that a path which is not a
 * plug-in is refused with a message. Each test writes an input WAV into a scratch directory, opens
 * a fresh target, renders with RenderOptions and reads the output file back.
 */
#include "render/audio_file.h"
#include "render/renderer.h"
#include "render/vst2_target.h"
#include "tools/tool_fixtures.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <optional>

namespace {

using tools_testing::ScratchDir;

// The renderer drives the built plug-in library through its exported entry, as a host does.
std::string plugin() {
    // An unset variable gives an empty path, which open then receives as it stands.
    const char* p = std::getenv("MOXIDEL_PLUGIN");
    return p != nullptr ? p : "";
}

TEST(Vst2Target, RendersThroughThePluginWithTheHostsTempo) {
    ScratchDir dir;
    std::vector<float> click(44100, 0.0f);
    click[0] = 1.0f;
    std::string error;
    ASSERT_TRUE(offline::write_float_wav(dir.file("in.wav"), {click}, 44100, error)) << error;
    struct Case {
        std::optional<double> tempo;
        // At 44100 Hz, one beat in frames is 44100 * 60 / tempo. So 60 BPM gives 44100, 240 BPM
        // gives 11025, and with no tempo the expected 22050 frames are one beat at 120 BPM.
        std::size_t echo; // frames to the first echo of "D1 time = 1 beat"
    };
    for (const Case c : {Case{std::nullopt, 22050}, Case{60.0, 44100}, Case{240.0, 11025}}) {
        offline::Vst2Target target;
        ASSERT_TRUE(target.open(plugin(), error)) << error;
        offline::RenderOptions o;
        o.input = dir.file("in.wav");
        o.output = dir.file("out.wav");
        o.params = {{"D1 time", "1"}, {"D1 fdbk", "50"}};
        o.tempo = c.tempo;
        o.tail_seconds = 0.5;
        ASSERT_EQ(offline::render(o, target, error), offline::RenderOk) << error;
        offline::AudioData out;
        ASSERT_TRUE(offline::read_audio(o.output, out, error)) << error;
        std::size_t first = 0;
        // Frame 0 holds the direct click, so the search starts at frame 1 on channel index 1. If
        // no nonzero sample appears, first stays 0 and the comparison fails.
        for (std::size_t i = 1; i < out.channels[1].size() && first == 0; ++i)
            if (out.channels[1][i] != 0.0f) first = i;
        EXPECT_EQ(first, c.echo) << (c.tempo ? *c.tempo : 0.0);
    }
}

TEST(Vst2Target, MidiFromTheCommandLineMovesParametersAtItsTime) {
    ScratchDir dir;
    std::vector<float> clicks(44100, 0.0f);
    // 33075 frames is 0.75 s at 44100 Hz. The first click falls before the 0.5 s message time and
    // the second falls after it.
    clicks[0] = clicks[33075] = 1.0f; // at 0 and 0.75 s
    std::string error;
    ASSERT_TRUE(offline::write_float_wav(dir.file("in.wav"), {clicks}, 44100, error)) << error;
    auto render = [&](bool with_midi) {
        offline::Vst2Target target;
        EXPECT_TRUE(target.open(plugin(), error)) << error;
        EXPECT_TRUE(target.takes_midi());
        offline::RenderOptions o;
        o.input = dir.file("in.wav");
        o.output = dir.file(with_midi ? "midi.wav" : "plain.wav");
        o.params = {{"D1 level", "-oo"}}; // the direct sound of tap 1 only
        o.tail_seconds = 0.0;
        // All six messages are controller changes on channel 1 (status 0xB0), stamped at 0.5 s.
        // Controllers 99 and 98 carry the two halves of the parameter number, and controller 6
        // enters the data value 0.
        if (with_midi) {
            // "Predly lvl" (NRPN 2) to 0 at 0.5 s, its number sent in both orders so that either
            // number mode the user chose selects it.
            for (const std::array<std::uint8_t, 3> m : {std::array<std::uint8_t, 3>{0xB0, 99, 2},
                                                        {0xB0, 98, 0},
                                                        {0xB0, 6, 0},
                                                        {0xB0, 99, 0},
                                                        {0xB0, 98, 2},
                                                        {0xB0, 6, 0}})
                o.midi.push_back({0.5, m});
        }
        EXPECT_EQ(offline::render(o, target, error), offline::RenderOk) << error;
        offline::AudioData out;
        EXPECT_TRUE(offline::read_audio(o.output, out, error)) << error;
        return out.channels[0];
    };
    // The two renders differ only in the MIDI messages, so they are compared frame by frame at the
    // same positions.
    const std::vector<float> plain = render(false), midi = render(true);
    ASSERT_EQ(plain.size(), midi.size());
    // Frame 0 comes before the 0.5 s message, so the first click must come out identical in both
    // renders.
    EXPECT_EQ(midi[0], plain[0]) << "before the message nothing changes";
    EXPECT_GT(std::fabs(plain[33075]), 0.1f);
    EXPECT_LT(std::fabs(midi[33075]), 1e-4f) << "the second click is muted";
}

TEST(Vst2Target, RefusesWhatIsNotAPlugin) {
    offline::Vst2Target target;
    std::string error;
    // The path does not exist, so open must answer false and leave a non-empty message.
    EXPECT_FALSE(target.open("/nonexistent/moxidel.so", error));
    EXPECT_FALSE(error.empty());
}

} // namespace
