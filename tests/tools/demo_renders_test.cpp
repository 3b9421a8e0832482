#include "program_report/program_analysis.h"
#include "render/audio_file.h"
#include "render/demo_phrase.h"
#include "render/renderer.h"
#include "render/vst2_target.h"
#include "support/signal.h"
#include "tools/tool_fixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

namespace {

using tools_testing::ScratchDir;
constexpr int Rate = 44100;

std::string plugin() {
    const char* p = std::getenv("MOXIDEL_PLUGIN");
    return p != nullptr ? p : "";
}

// The demo phrase through the built plug-in with a factory program picked by its name, as
// `run.sh demo` renders it (a 4-second tail).
programs::Stereo render_demo(const std::string& program,
                             const std::vector<offline::RenderOptions::Automation>& automation) {
    ScratchDir dir;
    std::string error;
    if (!offline::write_float_wav(dir.file("phrase.wav"), offline::make_demo_phrase(Rate), Rate,
                                  error))
        throw std::runtime_error(error);
    offline::Vst2Target target;
    if (!target.open(plugin(), error)) throw std::runtime_error(error);
    offline::RenderOptions o;
    o.input = dir.file("phrase.wav");
    o.output = dir.file("out.wav");
    o.tail_seconds = 4.0;
    o.automation = automation;
    for (int i = 0; i < target.program_count(); ++i)
        if (target.program_name(i) == program) o.program = i;
    if (!o.program) throw std::runtime_error("no program " + program);
    if (offline::render(o, target, error) != offline::RenderOk) throw std::runtime_error(error);
    offline::AudioData out;
    if (!offline::read_audio(o.output, out, error)) throw std::runtime_error(error);
    return {out.channels[0], out.channels[1]};
}

// Energy balance (-1 left .. +1 right) and level of a stretch of the render.
struct Stretch {
    double balance, rms;
};
Stretch stretch(const programs::Stereo& s, double from, double seconds) {
    const auto a = static_cast<std::size_t>(from * Rate),
               n = static_cast<std::size_t>(seconds * Rate);
    const double l = testing_support::rms(s.left.data() + a, n),
                 r = testing_support::rms(s.right.data() + a, n);
    return {(r * r - l * l) / (r * r + l * l), std::sqrt(0.5 * (l * l + r * r))};
}

// README: pingpong.wav puts each echo on the other side from the one before. The phrase's
// notes sit on the eighth-note grid, so once it has ended (3 s) its echoes arrive every half
// beat (0.25 s), each quarter-second around one of those times on one side and the next on
// the other.
TEST(DemoRenders, PingpongPutsEachEchoOnTheOtherSide) {
    const programs::Stereo out = render_demo("Ping-Pong", {});
    double before = 0.0;
    for (int k = 0; k < 10; ++k) {
        const Stretch s = stretch(out, 3.0 + 0.25 * k - 0.125, 0.25);
        EXPECT_GT(std::fabs(s.balance), 0.5) << "echo " << k;
        if (k > 0) {
            EXPECT_LT(s.balance * before, 0.0) << "echo " << k << " stays on its side";
        }
        before = s.balance;
    }
}

// README: sustain.wav holds the last two beats once the sustain loop switches on at 3 s; the
// same program left alone lets them die away.
TEST(DemoRenders, SustainHoldsWhatTheLongLoopCaught) {
    const programs::Stereo held =
        render_demo("Long Loop, SL Freezes", {{3.0, "Flags", 80.0 / 256.0}});
    const programs::Stereo free = render_demo("Long Loop, SL Freezes", {});
    const double first = testing_support::db(stretch(held, 4.0, 1.0).rms);
    EXPECT_GT(first, -30.0);
    EXPECT_NEAR(testing_support::db(stretch(held, 6.0, 1.0).rms), first, 0.5);
    EXPECT_LT(testing_support::db(stretch(free, 6.0, 1.0).rms),
              testing_support::db(stretch(free, 4.0, 1.0).rms) - 3.0);
}

} // namespace
