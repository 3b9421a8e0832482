// moxidel-demo-phrase: writes the built-in test phrase (plucks and clicks, stereo) as a float
// WAV, the input of the demo renders.
#include "cli/tool_cli.h"
#include "render/audio_file.h"
#include "render/demo_phrase.h"
#include "render/interrupt_cleanup.h"

#include <charconv>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace {

const char* const Usage = "usage: moxidel-demo-phrase [--] OUTPUT.wav [RATE]\n"
                          "Writes the demo's dry phrase (4 s of plucks and clicks, stereo) as a\n"
                          "32-bit float WAV at RATE Hz (8000 to 384000, default 44100).\n"
                          "  --help, --version\n";

// Usage errors exit with 2; a failure to write the file exits with 1 in main.
int fail(const std::string& message) {
    std::fprintf(stderr, "moxidel-demo-phrase: %s\n(moxidel-demo-phrase --help shows the usage)\n",
                 message.c_str());
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    // Help and version are answered before any argument is checked, so they work even alongside
    // arguments that would otherwise be refused.
    const int answered = offline::answer_help_and_version(argc, argv, "moxidel-demo-phrase", Usage);
    if (answered >= 0) return answered;
    std::vector<std::string> args;
    bool options_ended = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        // Only the first "--" ends the options; a later one is kept as an argument.
        if (!options_ended && a == "--") {
            options_ended = true;
            continue;
        }
        // A name that looks like an option is far more likely a mistyped option than a file.
        if (!options_ended && a.size() > 1 && a[0] == '-')
            return fail("unknown option " + std::string(a));
        args.emplace_back(a);
    }
    if (args.empty() || args.size() > 2) return fail("needs OUTPUT.wav and at most a RATE");
    int rate = 44100;
    if (args.size() == 2) {
        const std::string& r = args[1];
        // from_chars with the end-pointer check refuses texts such as "44100x" or "4.41e4"; values
        // outside 8000..384000 are refused as well.
        const auto got = std::from_chars(r.data(), r.data() + r.size(), rate);
        if (got.ec != std::errc() || got.ptr != r.data() + r.size() || rate < 8000 || rate > 384000)
            return fail("RATE must be a whole number from 8000 to 384000, got \"" + r + "\"");
    }
    // Installed only once the arguments are valid, just before the file is written.
    offline::install_interrupt_cleanup();
    std::string error;
    // The phrase is generated at the chosen rate, and the same rate goes into the WAV header.
    if (!offline::write_float_wav(args[0], offline::make_demo_phrase(rate), rate, error)) {
        std::fprintf(stderr, "moxidel-demo-phrase: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
