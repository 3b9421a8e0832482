// moxidel-render: processes an audio file through the plug-in, loaded and driven exactly as a
// host does, into an audio file of the format its name asks for.
#include "cli/tool_cli.h"
#include "render/default_plugin.h"
#include "render/interrupt_cleanup.h"
#include "render/private_store.h"
#include "render/render_options.h"
#include "render/renderer.h"
#include "render/vst2_target.h"

#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <exception>

namespace {

// The help text handed to answer_help_and_version. main returns 2 when the command line fails to
// parse, and 1 when the store or the plug-in fails to open or an exception escapes.
const char* const Usage =
    "usage: moxidel-render [options] INPUT OUTPUT\n"
    "Runs INPUT (any file libsndfile reads, mono or stereo) through the plug-in into OUTPUT,\n"
    "stereo at the input's rate; OUTPUT's extension chooses the format: .wav, .aif/.aiff\n"
    "(32-bit float unless --format), .flac (24-bit unless --format), .ogg (Vorbis), .mp3.\n"
    "  --param \"NAME=TEXT\"  set a parameter by its full name, in the texts the program files\n"
    "                       use: \"D1 fdbk=70\", \"D1 time=3/8\", \"Tap 2 pan=L 40\",\n"
    "                       \"D1 filt type=Low-pass\", \"Flags=BT 2\", \"D1 disto type=@0.5\"\n"
    "  --value \"NAME=X\"     set a parameter's normalized value 0..1 (1 is the top), as host\n"
    "                       automation does\n"
    "  --program N          start from factory program N (then --param and --value apply)\n"
    "  --list-programs      print the factory programs' numbers and names\n"
    "  --list-params        print every parameter: index, name, text, unit, accepted texts\n"
    "  --automate \"S:NAME=X\" a normalized value arriving S seconds into the render\n"
    "  --midi \"S:B0 07 7F\"  a MIDI message (three hex bytes) from the host S seconds in;\n"
    "                       parameter i answers to NRPN i, LFO k to NRPN 121 + k\n"
    "  --nrpn-mode 0|1      the plug-in's NRPN order: 0 (default) CC 99 carries the number's\n"
    "                       low half, 1 the high half; the user's own setting is not read\n"
    "  --tempo BPM          the host tempo (otherwise the \"Tempo\" parameter, 120 BPM)\n"
    "  --block N            host block length in frames (default 512)\n"
    "  --tail SECONDS       silence processed after the input so echoes are heard (default 2)\n"
    "  --format 16|24|float the output's sample format (WAV, AIFF; FLAC takes 16 or 24)\n"
    "  --force              allow OUTPUT to be the INPUT file itself\n"
    "  --quiet              no summary line or progress, only warnings and errors\n"
    "  --plugin PATH        the plug-in library (default: the one shipped beside this tool)\n"
    "  --help, --version\n"
    "Exit status: 0 done, 1 a file or the plug-in failed, 2 a wrong command line.\n";

// Only on a terminal, and only once the render has taken long enough to make one wait.
class Progress {
public:
    // Enabled only when asked for and stderr is a terminal, so carriage-return redraws don't end
    // up in a redirected log.
    explicit Progress(bool enabled) : enabled_(enabled && ::isatty(STDERR_FILENO) != 0) {}
    void update(std::int64_t done, std::int64_t total) {
        // A zero or negative total would divide by zero in the percentage below.
        if (!enabled_ || total <= 0) return;
        const auto now = std::chrono::steady_clock::now();
        // Nothing is shown during the first two seconds after construction, and after that at most
        // every 200 ms.
        if (now - start_ < std::chrono::seconds(2) || now - last_ < std::chrono::milliseconds(200))
            return;
        last_ = now;
        // The leading \r rewrites the same line each time; the percentage is computed in 64-bit
        // before the cast, e.g. 256 of 1024 frames shows 25 %.
        std::fprintf(stderr, "\rmoxidel-render: %3d %%", static_cast<int>(100 * done / total));
        std::fflush(stderr);
        shown_ = true;
    }
    void clear() {
        // The 22 spaces cover the widest line this class prints, "moxidel-render: 100 %" at 21
        // characters; the final \r leaves the cursor at its start.
        if (shown_) std::fputs("\r                      \r", stderr);
        shown_ = false;
    }

private:
    bool enabled_;
    bool shown_ = false;
    // start_ is taken at construction, so the two-second wait counts from when main builds
    // Progress just before the render. last_ starts at the clock's epoch, so the 200 ms gap has
    // passed at the first update.
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now(), last_{};
};

// The negated test sends zero, negative and NaN peaks to "silent"; e.g. 0.5 gives 20 * log10(0.5),
// printed as -6.0 dBFS.
std::string decibels(float peak) {
    if (!(peak > 0.0f)) return "silent";
    char text[32];
    std::snprintf(text, sizeof(text), "peak %.1f dBFS", 20.0 * std::log10(peak));
    return text;
}

// Prints one row per parameter: index, name, current text with its unit, and the texts accepted
// for it.
void list_params(offline::RenderTarget& plugin) {
    for (int i = 0; i < plugin.param_count(); ++i) {
        std::string text = plugin.param_display(i);
        const std::string label = plugin.param_label(i);
        // "Mid" and "-oo" carry no number for a unit to follow.
        if (!label.empty() && text.find_first_of("0123456789") != std::string::npos)
            text += " " + label;
        const std::string accepts = offline::accepted_texts(plugin, i);
        std::printf("%3d  %-22s %-16s %s\n", i, plugin.param_name(i).c_str(), text.c_str(),
                    accepts.c_str());
    }
}

} // namespace

int main(int argc, char** argv) {
    // A value of 0 or more means help or version was answered and is used as the exit status; a
    // negative value means carry on.
    const int answered = offline::answer_help_and_version(argc, argv, "moxidel-render", Usage);
    if (answered >= 0) return answered;
    offline::RenderOptions options;
    std::string error;
    if (!offline::parse_render_args(argc, argv, options, error)) {
        std::fprintf(stderr, "moxidel-render: %s\n(moxidel-render --help shows the options)\n",
                     error.c_str());
        return 2;
    }
    // Installed before the store and the plug-in are opened.
    offline::install_interrupt_cleanup();
    try {
        // The plug-in lives outside the inner block, so it outlives the store, which exists only
        // while the plug-in opens.
        offline::Vst2Target plugin;
        const std::string library =
            options.plugin.empty() ? offline::default_plugin() : options.plugin;
        {
            // The plug-in reads its options from the store as it opens.
            offline::PrivateStore store;
            // The plug-in isn't opened when the store fails; either failure leaves its message in
            // error.
            if (!store.open(options.nrpn_mode, error) || !plugin.open(library, error)) {
                std::fprintf(stderr, "moxidel-render: %s\n", error.c_str());
                return 1;
            }
        }
        // The listings end the run with 0 before any render; when both are asked for, only the
        // programs are printed.
        if (options.list_programs) {
            for (int i = 0; i < plugin.program_count(); ++i)
                std::printf("%2d  %s\n", i, plugin.program_name(i).c_str());
            return 0;
        }
        if (options.list_params) {
            list_params(plugin);
            return 0;
        }
        // --quiet disables progress.
        Progress progress(!options.quiet);
        offline::RenderMonitor monitor;
        // Clearing the progress line first keeps a warning from being printed on top of the
        // percentage.
        monitor.warn = [&](const std::string& line) {
            progress.clear();
            std::fprintf(stderr, "moxidel-render: warning: %s\n", line.c_str());
        };
        monitor.progress = [&](std::int64_t done, std::int64_t total) {
            progress.update(done, total);
        };
        offline::RenderSummary summary;
        // Any status other than RenderOk becomes the exit status as it is.
        const int status = offline::render(options, plugin, error, monitor, &summary);
        progress.clear();
        if (status != offline::RenderOk) {
            std::fprintf(stderr, "moxidel-render: %s\n", error.c_str());
            return status;
        }
        // Printed even with --quiet, since it is a warning.
        if (summary.non_finite > 0)
            std::fprintf(stderr,
                         "moxidel-render: warning: the output held %lld samples that were not "
                         "finite numbers; they were written as 0\n",
                         static_cast<long long>(summary.non_finite));
        if (!options.quiet) {
            // The wording depends on summary.clips, e.g. 3 samples in a float file read "3 samples
            // over full scale (kept: float file)"; a count of 0 replaces it with "nothing
            // clipped".
            std::string over = std::to_string(summary.over) +
                               (summary.clips ? " samples clipped"
                                              : " samples over full scale (kept: float file)");
            if (summary.over == 0) over = "nothing clipped";
            // The length is frames over rate, e.g. 96000 frames at 48000 Hz print as 2.00 s.
            std::fprintf(stderr, "moxidel-render: %s: %s, %d Hz, %.2f s; %s, %s\n",
                         options.output.c_str(), summary.format.c_str(), summary.rate,
                         static_cast<double>(summary.frames) / summary.rate,
                         decibels(summary.peak).c_str(), over.c_str());
        }
    } catch (const std::exception& e) {
        // An exception from opening or rendering ends the run with status 1 and its message.
        std::fprintf(stderr, "moxidel-render: %s\n", e.what());
        return 1;
    }
    return 0;
}
