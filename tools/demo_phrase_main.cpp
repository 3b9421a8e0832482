// moxidel-demo-phrase: writes the built-in test phrase (plucks and clicks, stereo) as a float
// WAV, the input of the demo renders.
#include "render/audio_file.h"
#include "render/demo_phrase.h"

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        std::fputs("usage: moxidel-demo-phrase OUTPUT.wav [RATE]\n", stderr);
        return 2;
    }
    const int rate = argc == 3 ? std::atoi(argv[2]) : 44100;
    if (rate < 8000 || rate > 384000) {
        std::fputs("moxidel-demo-phrase: RATE must be 8000 to 384000\n", stderr);
        return 2;
    }
    std::string error;
    if (!offline::write_float_wav(argv[1], offline::make_demo_phrase(rate), rate, error)) {
        std::fprintf(stderr, "moxidel-demo-phrase: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
