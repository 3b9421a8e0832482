// moxidel-morph-demo: the built-in test phrase through the plug-in while the editor's preset
// memories morph from one to another, timed by the render clock as the editor's timer would
// be by the wall clock; writes a stereo float WAV.
#include "cli/tool_cli.h"
#include "framework/text_buffer.h"
#include "morph/morph_renderer.h"
#include "render/audio_file.h"
#include "render/demo_phrase.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>

namespace {

const char* const Usage = "usage: moxidel-morph-demo OUTPUT.wav [FROM TO [SECONDS]]\n"
                          "  FROM, TO: preset memories 1..8 (default 1 and 6); SECONDS: the fade\n"
                          "  time, 0..99 (default 4)\n"
                          "  --help, --version\n";

int fail(const char* message) {
    std::fprintf(stderr, "moxidel-morph-demo: %s\n%s", message, Usage);
    return 2;
}

// The whole text must be the number: "4s" is a typo, not 4.
bool read_number(const char* text, double& out) {
    std::size_t used = 0;
    return zevu::scan_double(text, out, &used) && used == std::strlen(text) && used > 0;
}

} // namespace

int main(int argc, char** argv) {
    const int answered = offline::answer_help_and_version(argc, argv, "moxidel-morph-demo", Usage);
    if (answered >= 0) return answered;
    if (argc != 2 && argc != 4 && argc != 5) return fail("needs OUTPUT.wav [FROM TO [SECONDS]]");
    if (argv[1][0] == '-') return fail("unknown option; the first argument is OUTPUT.wav");
    double from_x = 1.0, to_x = 6.0, fade = 4.0;
    if (argc >= 4 && (!read_number(argv[2], from_x) || !read_number(argv[3], to_x)))
        return fail("FROM and TO are preset memories 1..8");
    if (argc == 5 && !read_number(argv[4], fade)) return fail("SECONDS is a fade time 0..99");
    const int from = static_cast<int>(from_x), to = static_cast<int>(to_x);
    if (from != from_x || to != to_x || from < 1 || from > 8 || to < 1 || to > 8 ||
        !(fade >= 0.0 && fade <= 99.0))
        return fail("memories are 1..8, the fade 0..99 s");
    constexpr int rate = 44100;
    constexpr double start = 0.5; // the morph begins half a second in
    try {
        std::vector<std::vector<float>> input = offline::make_demo_phrase(rate);
        // The phrase, then silence until the morph is over and its echoes have faded.
        const double seconds =
            std::max(static_cast<double>(input[0].size()) / rate, start + fade) + 3.0;
        for (auto& channel : input)
            channel.resize(static_cast<std::size_t>(seconds * rate), 0.0f);
        offline::MorphRenderer renderer(rate);
        renderer.set_fade_time(fade);
        renderer.load_memory(from - 1);
        const auto output = renderer.render(input, to - 1, start);
        std::string error;
        if (!offline::write_float_wav(argv[1], output, rate, error)) {
            std::fprintf(stderr, "moxidel-morph-demo: %s\n", error.c_str());
            return 1;
        }
        std::printf("memory %d -> %d over %.1f s: %d morph steps, %s\n", from, to, fade,
                    renderer.get_morph_steps(), argv[1]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "moxidel-morph-demo: %s\n", e.what());
        return 1;
    }
    return 0;
}
