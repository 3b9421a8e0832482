#include "render/audio_file.h"
#include "render/renderer.h"
#include "render/vst2_target.h"
#include "tools/tool_fixtures.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

namespace {

using tools_testing::ScratchDir;

// The renderer drives the built plug-in library through its exported entry, as a host does.
std::string plugin() {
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
        for (std::size_t i = 1; i < out.channels[1].size() && first == 0; ++i)
            if (out.channels[1][i] != 0.0f) first = i;
        EXPECT_EQ(first, c.echo) << (c.tempo ? *c.tempo : 0.0);
    }
}

TEST(Vst2Target, RefusesWhatIsNotAPlugin) {
    offline::Vst2Target target;
    std::string error;
    EXPECT_FALSE(target.open("/nonexistent/moxidel.so", error));
    EXPECT_FALSE(error.empty());
}

} // namespace
