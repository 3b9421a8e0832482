// moxidel-program-report: renders every factory program and preset memory through the
// plug-in's entry on sources of its own and prints what each does to them.
#include "cli/tool_cli.h"
#include "presets/bank_file.h"
#include "program_report/program_analysis.h"
#include "program_report/program_render.h"
#include "program_report/program_sources.h"
#include "render/default_plugin.h"
#include "render/vst2_target.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>
#include <thread>
#include <vector>

namespace {

// The one rate for building the sources, setting every plug-in instance and measuring; the
// header's 44100 Hz restates it in text.
constexpr double Rate = 44100.0;

// Printed once before the results; its rate, block size and echo ranges restate Rate, process's
// default block and the range chosen per source in main, so changing one of those means changing
// this text.
const char* const Header =
    "Every factory program and preset memory of the plug-in, loaded through its entry and run\n"
    "at 44100 Hz, 120 BPM, in 512-frame blocks, on three sources (each followed by silence):\n"
    "  centred phrase  the demo phrase of plucks and clicks folded to mono, in both channels\n"
    "  wide phrase     the demo phrase as it is, its sounds panned from far left to far right\n"
    "  centred click   one sample at 0.5 in both channels (the echoes without the music)\n"
    "Measures (dB against the source's RMS, both channels together):\n"
    "  out     the output's RMS over the whole render\n"
    "  wet     the RMS of the wet part: the output minus its least-squares zero-lag fit from\n"
    "          the source's two channels (what is not a scaled copy of the input)\n"
    "  decay   from the source's end until the loudest 20 ms still to come is 60 dB below the\n"
    "          loudest after the end; '~' extrapolated from the decline's slope when the render\n"
    "          ends first, 'none' when the output does not decline\n"
    "  cent.   spectral centroid of the wet part (power-weighted mean frequency)\n"
    "  width   side energy / (mid + side energy) of the wet part: 0 centred, 0.5 one-sided or\n"
    "          uncorrelated, 1 opposite phase\n"
    "  echoes  the program's response to the source's mid, estimated by regularized spectral\n"
    "          division: its first peaks after 5 ms within 20 dB of the strongest (30 dB for\n"
    "          the click), each as time in ms, side (L/R and 100 x the energy balance, C under\n"
    "          10) and level in dB. The phrases' figures average over their notes: an echo\n"
    "          whose side follows the beat (a pan LFO) shows its full swing on the click only\n";

// One report entry: a factory program is chosen by its number in the plug-in, a preset memory is
// applied through `memory`, which points into the bank loaded in main and so must stay valid until
// every worker has joined.
struct Job {
    std::string name;
    int factory = -1; // program number in the plug-in, or -1 for a preset memory
    const zevu::ProgramSlot* memory = nullptr;
};

// Rounds the balance to a percentage and prints C when its magnitude is under 10, else the side
// and magnitude: -0.37 gives -37 and L37, 0.08 gives 8 and C, while 0.095 rounds to 10 and prints
// R10.
std::string side(double balance) {
    const int b = static_cast<int>(std::lround(balance * 100.0));
    if (std::abs(b) < 10) return "C";
    char text[16];
    std::snprintf(text, sizeof(text), "%c%d", b < 0 ? 'L' : 'R', std::abs(b));
    return text;
}

// Two lines per source: the measures, then the echoes, each as ms, side and dB followed by a
// comma; an echo at 0.25 s, balance 0.6, -6.2 dB reads " 250 R60 -6,".
std::string describe(const programs::Source& source, const programs::Measures& m) {
    char decay[32];
    if (m.decay_seconds < 0.0)
        std::snprintf(decay, sizeof(decay), "none");
    else
        std::snprintf(decay, sizeof(decay), "%s%.1f s", m.decay_extrapolated ? "~" : "",
                      m.decay_seconds);
    char line[256];
    std::snprintf(line, sizeof(line),
                  "    %-15s out %+5.1f dB  wet %+6.1f dB  decay %-8s cent. %5.0f Hz  width %.2f\n",
                  source.name.c_str(), m.output_db, m.wet_db, decay, m.wet_centroid_hz,
                  m.wet_width);
    std::string text = line;
    text += "                    echoes:";
    if (m.echoes.empty()) text += " none";
    for (const programs::Echo& e : m.echoes) {
        std::snprintf(line, sizeof(line), " %.0f %s %.0f,", e.seconds * 1000.0,
                      side(e.balance).c_str(), e.level_db);
        text += line;
    }
    // Drops the last echo's trailing comma; with no echoes the text ends in "none" and stays as it
    // is.
    if (text.back() == ',') text.pop_back();
    return text + "\n";
}

const char* const Usage = "usage: moxidel-program-report [--plugin PATH]\n"
                          "  prints what every factory program and preset memory does\n"
                          "  --help, --version\n";

} // namespace

int main(int argc, char** argv) {
    // A non-negative answer means help or version was handled, and it is returned as the exit
    // status.
    const int answered =
        offline::answer_help_and_version(argc, argv, "moxidel-program-report", Usage);
    if (answered >= 0) return answered;
    std::string library = offline::default_plugin();
    // Only --plugin PATH is accepted, the last one winning; anything else, including --plugin with
    // no path after it, prints the usage and exits with 2.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--plugin") == 0 && i + 1 < argc) {
            library = argv[++i];
        } else {
            std::fprintf(stderr, "moxidel-program-report: unknown argument %s\n%s", argv[i], Usage);
            return 2;
        }
    }
    try {
        std::string error;
        // This instance only lists and names the factory programs and later numbers the printed
        // rows; the renders use instances of their own.
        offline::Vst2Target probe;
        if (!probe.open(library, error)) {
            std::fprintf(stderr, "moxidel-program-report: %s\n", error.c_str());
            return 1;
        }
        std::vector<Job> jobs;
        for (int i = 0; i < probe.program_count(); ++i)
            jobs.push_back({probe.program_name(i), i, nullptr});
        zevu::BankManager memories;
        if (zevu::load_bank_resource("default_preset_bank", memories) != 0) {
            std::fputs("moxidel-program-report: no preset memories\n", stderr);
            return 1;
        }
        for (int i = 0; i < memories.get_nbr_programs(); ++i)
            jobs.push_back({memories.use_program(i).get_name(), -1, &memories.use_program(i)});

        const std::vector<programs::Source> sources = {programs::centred_phrase(Rate, 10.0),
                                                       programs::wide_phrase(Rate, 10.0),
                                                       programs::centred_click(Rate, 8.0)};
        // One slot per job and source at job × sources + source, so each worker writes only its
        // own slots and the printed order does not depend on scheduling: with three sources, job
        // 4's wide phrase is slot 13.
        std::vector<std::string> texts(jobs.size() * sources.size());
        std::atomic<std::size_t> next{0};
        std::atomic<bool> failed{false};
        // Each worker opens its own plug-in instance; if that fails it flags the run and stops,
        // while the others keep taking slots until all are handed out.
        auto work = [&] {
            offline::Vst2Target plugin;
            std::string why;
            if (!plugin.open(library, why)) {
                failed = true;
                return;
            }
            plugin.set_sample_rate(static_cast<float>(Rate));
            // Each atomic increment hands one slot to exactly one worker.
            for (std::size_t k = next++; k < texts.size(); k = next++) {
                const Job& job = jobs[k / sources.size()];
                const programs::Source& source = sources[k % sources.size()];
                if (job.factory >= 0)
                    plugin.load_program(job.factory);
                else
                    programs::apply_program(plugin, *job.memory);
                // process resets the instance first, so what one program left behind does not
                // carry into the next render.
                const programs::Stereo out = programs::process(plugin, source.audio);
                // A phrase's own rhythm leaves faint peaks in the estimate: only the click's
                // response is read down to 30 dB.
                const double range = k % sources.size() == 2 ? 30.0 : 20.0;
                texts[k] = describe(source, programs::measure(out, source.audio, Rate, 6, range));
            }
        };
        // Between one and three workers; hardware_concurrency can answer 0, which the clamp raises
        // to 1.
        const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 3u);
        std::vector<std::thread> pool;
        for (unsigned t = 0; t < threads; ++t)
            pool.emplace_back(work);
        for (auto& t : pool)
            t.join();
        // Any instance that failed to open withholds the whole report, even when the other workers
        // filled every slot.
        if (failed) {
            std::fputs("moxidel-program-report: the plug-in did not open\n", stderr);
            return 1;
        }
        std::fputs(Header, stdout);
        for (std::size_t j = 0; j < jobs.size(); ++j) {
            if (j == 0) std::puts("\nFactory programs");
            // Preset memories are numbered from 1 after the factory programs: with eight factory
            // programs, job 8 prints as 1.
            if (j == static_cast<std::size_t>(probe.program_count()))
                std::puts("\nPreset memories");
            std::printf("%2d  %s\n",
                        jobs[j].factory >= 0 ? jobs[j].factory
                                             : static_cast<int>(j) - probe.program_count() + 1,
                        jobs[j].name.c_str());
            for (std::size_t s = 0; s < sources.size(); ++s)
                std::fputs(texts[j * sources.size() + s].c_str(), stdout);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "moxidel-program-report: %s\n", e.what());
        return 1;
    }
    return 0;
}
