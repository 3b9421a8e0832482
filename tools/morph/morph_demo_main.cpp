// moxidel-morph-demo: the built-in test phrase through the plug-in while the editor's preset
// memories morph from one to another, timed by the render clock as the editor's timer would
// be by the wall clock; writes a stereo float WAV.
#include "morph/morph_renderer.h"
#include "render/audio_file.h"
#include "render/demo_phrase.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

int main(int argc, char** argv) {
    if (argc != 2 && argc != 4 && argc != 5) {
        std::fputs("usage: moxidel-morph-demo OUTPUT.wav [FROM TO [SECONDS]]\n"
                   "  FROM, TO: preset memories 1..8 (default 1 and 6); SECONDS: the fade\n"
                   "  time, 0..99 (default 4)\n",
                   stderr);
        return 2;
    }
    const int from = argc >= 4 ? std::atoi(argv[2]) : 1;
    const int to = argc >= 4 ? std::atoi(argv[3]) : 6;
    const double fade = argc == 5 ? std::atof(argv[4]) : 4.0;
    if (from < 1 || from > 8 || to < 1 || to > 8 || !(fade >= 0.0 && fade <= 99.0)) {
        std::fputs("moxidel-morph-demo: memories are 1..8, the fade 0..99 s\n", stderr);
        return 2;
    }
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
