/*
 * Turns render options into an offline, host-like run over an audio file, and provides the
 * parameter helpers behind it: exact name lookup with a typo suggestion, setting texts read
 * through the shared setting reader, and a one-line summary of what a parameter accepts. render
 * first checks the block size, tail, program, output format, every parameter name, MIDI support
 * and whether the output is the input, and only then reads the input. It then sets rate, tempo,
 * program, parameter texts and values before start. Processing runs in blocks that are cut at each
 * automation or MIDI step's frame, with silence fed for the tail. Every output sample is checked
 * for its peak, overs and non-finite values before the stereo file is written and finally
 * committed.
 */
#include "render/renderer.h"

#include "bankc/param_setting.h"
#include "dsp/algo.h"
#include "framework/text_buffer.h"
#include "framework/time_unit_converter.h"
#include "render/audio_file.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <exception>
#include <vector>

namespace offline {

namespace {

// A target's parameter as the shared setting reader sees it.
class TargetSettingParam : public factory::SettingParam {
public:
    TargetSettingParam(RenderTarget& target, int index) : target_(target), index_(index) {}
    // For a plug-in target the parser's text entry may already apply the value, which is why
    // apply_param_text keeps the earlier value to restore on failure.
    bool parse(const std::string& text, float& normalized) override {
        return target_.parse_param_text(index_, text, normalized);
    }
    std::string display_at(float normalized) override {
        return target_.param_display_at(index_, normalized);
    }

private:
    RenderTarget& target_;
    int index_;
};

// Each char goes through unsigned char because std::tolower on a negative char value is undefined.
std::string lower(std::string s) {
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// The converter's unit a time parameter's label names, or -1 for a parameter that is no time.
int time_unit_of(const std::string& label) {
    // The converter is switched to each unit in turn and its label compared; the first exact,
    // case-sensitive match wins.
    TimeUnitConverter conv;
    for (int unit :
         {TimeUnitConverter::Seconds, TimeUnitConverter::Beats, TimeUnitConverter::Milliseconds}) {
        conv.set_unit(unit);
        if (label == conv.unit_label()) return unit;
    }
    return -1;
}

// The first number in a text ("L 40" -> 40, "-6.0" -> -6) and how many decimals it shows.
bool first_number(const std::string& text, double& value, int& decimals) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // A sign or dot starts a number only when a digit follows, so the dash in "L - R" is
        // skipped; for "L 40" the scan starts at index 2.
        const bool starts = std::isdigit(static_cast<unsigned char>(c)) ||
                            ((c == '-' || c == '+' || c == '.') && i + 1 < text.size() &&
                             std::isdigit(static_cast<unsigned char>(text[i + 1])));
        if (!starts) continue;
        std::size_t used = 0;
        // The first place that looks like a number decides: if scan_double fails there, the search
        // does not go on.
        if (!zevu::scan_double(text.substr(i), value, &used) || used == 0) return false;
        const std::string number = text.substr(i, used);
        const auto dot = number.find('.');
        // Decimals count the characters after the dot in the consumed text: "-6.0" has its dot at
        // 2 of 4 characters, giving 1.
        decimals = dot == std::string::npos ? 0 : static_cast<int>(number.size() - dot - 1);
        return true;
    }
    return false;
}

// The plug-in's tempo as its "Tempo" parameter shows it, for reading times in beats.
double shown_tempo(RenderTarget& target) {
    // Uses a parameter named exactly "Tempo"; when it is missing, unreadable or not positive,
    // DefaultBpm is used.
    const int index = find_param(target, "Tempo");
    double bpm = 0.0;
    int decimals = 0;
    if (index >= 0 && first_number(target.param_display(index), bpm, decimals) && bpm > 0.0)
        return bpm;
    return ParamTempo::DefaultBpm;
}

// Whether `asked` names more than the value the parameter shows now (`used`), which lies at an
// end of its range: then the parser limited it.
bool beyond_range(RenderTarget& target, int index, const std::string& asked,
                  const std::string& used) {
    const int unit = time_unit_of(target.param_label(index));
    if (unit >= 0) {
        // Times may be written in another unit than the one shown: compare seconds.
        TimeUnitConverter conv;
        conv.set_unit(unit);
        conv.set_tempo(shown_tempo(target));
        bool ok_asked = false, ok_used = false;
        const double a = conv.parse_seconds(asked.c_str(), ok_asked);
        const double u = conv.parse_seconds(used.c_str(), ok_used);
        // Both texts must parse, or no warning is given. The tolerance is 2e-4 of the used time
        // plus 1e-5 s: for 0.5 s used it is 0.00011 s, so "500ms" asked against "0.5" shown counts
        // as the same.
        return ok_asked && ok_used && std::fabs(a - u) > 2e-4 * std::fabs(u) + 1e-5;
    }
    double a = 0.0, u = 0.0;
    int da = 0, du = 0;
    if (!first_number(asked, a, da) || !first_number(used, u, du)) return false;
    // The shown text is rounded: half its last digit is within reach.
    return std::fabs(a - u) > 0.5 * std::pow(10.0, -du) + 1e-9;
}

// A number as a user would have typed it: "3", "0.3125", "86400".
std::string short_number(double x) {
    // %g keeps six significant digits and drops trailing zeros: 0.3125 gives "0.3125" and 86400
    // gives "86400", but 1234567 becomes "1.23457e+06".
    char text[32];
    std::snprintf(text, sizeof(text), "%g", x);
    return text;
}

// Levenshtein distance, case ignored.
std::size_t distance(const std::string& a, const std::string& b) {
    const std::string x = lower(a), y = lower(b);
    // Uses a single row of the edit-distance table. row[j] holds the distance from x's first i
    // characters to y's first j, and diag keeps the previous row's entry at j-1 before it is
    // overwritten. For example, "gain" against "Gian" gives 2.
    std::vector<std::size_t> row(y.size() + 1);
    for (std::size_t j = 0; j <= y.size(); ++j)
        row[j] = j;
    for (std::size_t i = 1; i <= x.size(); ++i) {
        std::size_t diag = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= y.size(); ++j) {
            const std::size_t up = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diag + (x[i - 1] == y[j - 1] ? 0 : 1)});
            diag = up;
        }
    }
    return row[y.size()];
}

std::string unknown_param(RenderTarget& target, const std::string& name) {
    std::string message = "unknown parameter \"" + name + "\"";
    // The suggestion is added only when closest_param_name finds a name close enough.
    const std::string guess = closest_param_name(target, name);
    if (!guess.empty()) message += "; did you mean \"" + guess + "\"?";
    return message + " (--list-params prints them all)";
}

} // namespace

int find_param(RenderTarget& target, const std::string& name) {
    // Returns the first exact, case-sensitive match, so a repeated name resolves to its lowest
    // index.
    const int n = target.param_count();
    for (int i = 0; i < n; ++i)
        if (target.param_name(i) == name) return i;
    return -1;
}

int find_param(zevu::DspInterface& algo, const std::string& name) {
    return factory::find_param(algo, name);
}

std::string closest_param_name(RenderTarget& target, const std::string& name) {
    std::string best;
    std::size_t best_distance = std::string::npos;
    for (int i = 0; i < target.param_count(); ++i) {
        const std::string candidate = target.param_name(i);
        const std::size_t d = distance(name, candidate);
        // Only a strictly smaller distance replaces the best, so on a tie the earlier parameter is
        // kept. With no parameters the distance stays at npos and the result is empty.
        if (d < best_distance) {
            best_distance = d;
            best = candidate;
        }
    }
    // Close enough to be a slip, not another word.
    const std::size_t allowed = std::max<std::size_t>(2, name.size() / 3);
    return best_distance <= allowed ? best : std::string();
}

std::string accepted_texts(RenderTarget& target, int index) {
    // Sampling moves the parameter, so its value is saved here and restored before returning.
    const float before = target.param_normalized(index);
    const std::string label = target.param_label(index);
    const std::string unit = label.empty() ? "" : " " + label;
    // Every text the parameter shows, in order, each once.
    std::vector<std::string> shown;
    // Samples 1025 evenly spaced values from 0 to 1 in steps of 1/1024. The linear search keeps
    // each text once, in order of first appearance.
    constexpr int Steps = 1024;
    for (int i = 0; i <= Steps; ++i) {
        std::string t = target.param_display_at(index, static_cast<float>(i) / Steps);
        if (std::find(shown.begin(), shown.end(), t) == shown.end()) shown.push_back(std::move(t));
    }
    float ignored = 0.0f;
    const std::string middle = target.param_display_at(index, 0.5f);
    // If the parser takes back its own middle text, the parameter has free text entry and is
    // described as a range. A plug-in may apply the value here, which the restore below undoes.
    const bool text_entry = target.parse_param_text(index, middle, ignored);
    std::string out;
    if (text_entry) {
        // Reads like "first .. middle .. last unit", for example with a label of "dB".
        out = shown.front() + " .. " + middle + " .. " + shown.back() + unit;
        if (time_unit_of(label) >= 0) out += " (also in ms or s: \"500ms\", \"1.5s\")";
    } else if (shown.size() <= 16) {
        for (std::size_t k = 0; k < shown.size(); ++k)
            out += (k > 0 ? " | " : "") + shown[k];
    } else {
        // This branch needs more than 16 texts, so shown[0] to shown[2] all exist; only the count,
        // the first three and the last are listed.
        out = "one of " + std::to_string(shown.size()) + " texts: " + shown[0] + " | " + shown[1] +
              " | " + shown[2] + " | ... | " + shown.back();
    }
    target.set_param_normalized(index, before);
    // Every branch ends with the @0..1 form.
    return out + "; or @0..1";
}

bool apply_param_text(RenderTarget& target, int index, const std::string& text, std::string& error,
                      std::string& warning) {
    warning.clear();
    const float before = target.param_normalized(index);
    TargetSettingParam reader(target, index);
    // A negative result means the reader could not take the text.
    const float n = factory::read_setting(reader, text);
    const std::string name = target.param_name(index);
    if (n < 0.0f) {
        // The failed read may have moved the parameter through the target's parser, so the earlier
        // value is put back before the error is built.
        target.set_param_normalized(index, before);
        error = "\"" + text + "\" is not a value of " + name + "; it takes " +
                accepted_texts(target, index);
        return false;
    }
    target.set_param_normalized(index, n);
    // Only a value at an end of the range can have been limited by the parser, so only then are
    // the asked and shown texts compared.
    if (n <= 0.0f || n >= 1.0f) {
        std::string used = target.param_display(index);
        if (beyond_range(target, index, text, used)) {
            const std::string label = target.param_label(index);
            // The label is appended only for the warning, after beyond_range has compared the bare
            // display text.
            if (!label.empty()) used += " " + label;
            warning = name + ": \"" + text + "\" is out of range; " + used + " used";
        }
    }
    return true;
}

int render(const RenderOptions& options, zevu::DspInterface& algo, std::string& error,
           const zevu::BankManager* programs) {
    try {
        // The target is built inside the try, so an exception from the algorithm's start stages
        // also becomes RenderIoError. This overload has no monitor and no summary.
        DspTarget target(algo, programs);
        return render(options, target, error);
    } catch (const std::exception& e) {
        error = e.what();
        return RenderIoError;
    }
}

int render(const RenderOptions& options, RenderTarget& algo, std::string& error,
           const RenderMonitor& monitor, RenderSummary* summary) {
    // Warnings are dropped when the caller gave no warn function.
    auto warn = [&](const std::string& line) {
        if (monitor.warn) monitor.warn(line);
    };
    try {
        if (options.block < 1) {
            error = "the block size must be at least one frame";
            return RenderUsageError;
        }
        // Written as a negation so a NaN tail also fails, since any comparison with NaN is false.
        if (!(options.tail_seconds >= 0.0 && std::isfinite(options.tail_seconds))) {
            error = "the tail must be a finite number of seconds, not negative";
            return RenderUsageError;
        }
        if (options.program) {
            const int count = algo.program_count();
            // With 8 programs, asking for 8 reports "no program 8 (0 to 7)". With no bank the
            // count is 0 and the range is left out.
            if (*options.program >= count) {
                error = "no program " + std::to_string(*options.program) +
                        (count > 0 ? " (0 to " + std::to_string(count - 1) + ")" : "");
                return RenderUsageError;
            }
        }
        int format = 0;
        std::string format_name;
        if (!choose_output_format(options.output, options.format, format, format_name, error))
            return RenderUsageError;

        // Names are checked before any file is touched: a typo should not cost a long read.
        auto index_of = [&](const std::string& name, int& index) {
            index = find_param(algo, name);
            if (index < 0) error = unknown_param(algo, name);
            return index >= 0;
        };
        std::vector<int> indices(options.params.size());
        for (std::size_t k = 0; k < options.params.size(); ++k)
            if (!index_of(options.params[k].first, indices[k])) return RenderUsageError;
        std::vector<int> value_indices(options.values.size());
        for (std::size_t k = 0; k < options.values.size(); ++k)
            if (!index_of(options.values[k].first, value_indices[k])) return RenderUsageError;
        // Automation and MIDI both land on their frame; a step is one or the other.
        struct Step {
            // Left at 0 until the input's rate is known, then set from seconds.
            std::int64_t frame;
            int index; // -1: a MIDI message
            float value;
            std::array<std::uint8_t, 3> midi;
            double seconds;
            std::string what; // the option as given, for a warning
        };
        std::vector<Step> steps;
        for (const auto& a : options.automation) {
            int index = -1;
            if (!index_of(a.name, index)) return RenderUsageError;
            // what rebuilds the option as typed, so a later warning quotes it back.
            steps.push_back({0,
                             index,
                             static_cast<float>(a.value),
                             {},
                             a.seconds,
                             "--automate \"" + short_number(a.seconds) + ":" + a.name + "=" +
                                 short_number(a.value) + "\""});
        }
        if (!options.midi.empty() && !algo.takes_midi()) {
            error = "the plug-in takes no MIDI";
            return RenderUsageError;
        }
        for (const auto& m : options.midi) {
            char bytes[16];
            // "XX XX XX" is 8 characters plus the terminator, within the 16-byte buffer.
            std::snprintf(bytes, sizeof(bytes), "%02X %02X %02X", m.bytes[0], m.bytes[1],
                          m.bytes[2]);
            steps.push_back({0, -1, 0.0f, m.bytes, m.seconds,
                             "--midi \"" + short_number(m.seconds) + ":" + bytes + "\""});
        }

        // Writing over the input would lose the dry sound the user may want back.
        struct stat in_st {
        }, out_st{};
        // Device and inode are compared, so another path to the same file, such as a link, is
        // caught too. If either stat fails, the check is skipped.
        if (!options.force && ::stat(options.input.c_str(), &in_st) == 0 &&
            ::stat(options.output.c_str(), &out_st) == 0 && S_ISREG(in_st.st_mode) &&
            in_st.st_dev == out_st.st_dev && in_st.st_ino == out_st.st_ino) {
            error = "the output " + options.output + " is the input file; give another name, " +
                    "or --force to replace it";
            return RenderUsageError;
        }

        AudioData in;
        if (!read_audio(options.input, in, error)) return RenderIoError;

        algo.set_sample_rate(static_cast<float>(in.rate));
        if (options.tempo) {
            algo.set_tempo(*options.tempo);
            // fold_tempo gives the tempo the algorithm will run at; any difference from the asked
            // tempo is reported as halved or doubled.
            const double runs = Algo::fold_tempo(*options.tempo);
            if (runs != *options.tempo)
                warn("--tempo " + short_number(*options.tempo) + " is outside the " + "plug-in's " +
                     zevu::format_fixed(ParamTempo::MinBpm, 0) + " to " +
                     zevu::format_fixed(ParamTempo::MaxBpm, 0) + " BPM; it runs at " +
                     short_number(runs) + " BPM (" +
                     (runs < *options.tempo ? "halved" : "doubled") +
                     "), and times in beats follow that tempo");
        }
        // The program comes before the parameter texts, so settings named on the command line
        // override the program's values.
        if (options.program) algo.load_program(*options.program);

        // Texts are read only now: a time in beats or a tempo-relative value depends on the
        // tempo and rate just given.
        for (std::size_t k = 0; k < options.params.size(); ++k) {
            const auto& [name, text] = options.params[k];
            std::string warning;
            if (!apply_param_text(algo, indices[k], text, error, warning)) return RenderUsageError;
            if (!warning.empty()) warn(warning);
        }
        // Raw values come after the texts, so a parameter given both ways ends at its raw value.
        for (std::size_t k = 0; k < options.values.size(); ++k)
            algo.set_param_normalized(value_indices[k],
                                      static_cast<float>(options.values[k].second));
        // The reset comes only after every setting, so processing starts from the final state.
        algo.start();

        const std::int64_t in_frames = in.frames();
        const std::int64_t tail_frames =
            std::max<std::int64_t>(0, std::llround(options.tail_seconds * in.rate));
        const std::int64_t total = in_frames + tail_frames;
        const double total_seconds = static_cast<double>(total) / in.rate;

        for (Step& s : steps)
            s.frame = std::llround(s.seconds * in.rate);
        std::stable_sort(steps.begin(), steps.end(),
                         [](const Step& a, const Step& b) { return a.frame < b.frame; });
        // Steps at or past the total are only reported; the loop below never reaches them, because
        // pos stays below total.
        for (const Step& s : steps)
            if (s.frame >= total)
                warn(s.what + " comes after the render's end (" + short_number(total_seconds) +
                     " s with the tail); not applied");
        std::size_t next_step = 0;

        // Opened before processing so an unwritable output fails at once, not after the work.
        AudioWriter out;
        // The output always has two channels at the input's rate.
        if (!out.open(options.output, 2, in.rate, format, error)) return RenderIoError;

        RenderSummary sum;
        sum.format = format_name;
        sum.rate = in.rate;
        sum.frames = total;
        sum.clips = format_clips(format);

        const auto block = static_cast<std::size_t>(options.block);
        std::vector<float> in_l(block), in_r(block), out_l(block), out_r(block);
        std::vector<float> interleaved(2 * block);
        float* inputs[2] = {in_l.data(), in_r.data()};
        float* outputs[2] = {out_l.data(), out_r.data()};
        const std::vector<float>& src_l = in.channels[0];
        // A mono input feeds its single channel to both inputs.
        const std::vector<float>& src_r = in.channels.size() > 1 ? in.channels[1] : in.channels[0];

        // n is set inside the body and pos advances by it at the end of each pass.
        for (std::int64_t pos = 0, n = 0; pos < total; pos += n) {
            // Automation lands on its frame: the block is cut there, as hosts do.
            while (next_step < steps.size() && steps[next_step].frame <= pos) {
                const Step& step = steps[next_step++];
                if (step.index >= 0)
                    algo.set_param_normalized(step.index, step.value);
                else
                    algo.send_midi(step.midi.data());
            }
            std::int64_t len = std::min<std::int64_t>(options.block, total - pos);
            // Because due steps were just applied, the next step lies after pos, so len is at
            // least 1. With block 512 and a step at frame 100, the first block is 100 frames and
            // the step applies at the start of the next one.
            if (next_step < steps.size()) len = std::min(len, steps[next_step].frame - pos);
            n = len;
            // Frames past the input's end are the silent tail.
            const auto avail =
                static_cast<std::size_t>(std::clamp<std::int64_t>(in_frames - pos, 0, n));
            const auto from = static_cast<std::size_t>(std::min(pos, in_frames));
            std::copy_n(src_l.begin() + from, avail, in_l.begin());
            std::copy_n(src_r.begin() + from, avail, in_r.begin());
            std::fill(in_l.begin() + avail, in_l.begin() + n, 0.0f);
            std::fill(in_r.begin() + avail, in_r.begin() + n, 0.0f);

            algo.process(inputs, outputs, static_cast<int>(n));

            // The writer takes interleaved frames: left, right, left, right.
            for (std::size_t i = 0; i < static_cast<std::size_t>(n); ++i) {
                interleaved[2 * i] = out_l[i];
                interleaved[2 * i + 1] = out_r[i];
            }
            // Non-finite samples are zeroed and counted, and do not reach the peak or the over
            // count. over counts individual samples, per channel, whose magnitude exceeds 1.0.
            for (std::size_t i = 0; i < 2 * static_cast<std::size_t>(n); ++i) {
                float& s = interleaved[i];
                if (!std::isfinite(s)) {
                    // A player or converter meeting a NaN may do anything with it.
                    ++sum.non_finite;
                    s = 0.0f;
                    continue;
                }
                const float m = std::fabs(s);
                sum.peak = std::max(sum.peak, m);
                if (m > 1.0f) ++sum.over;
            }
            if (!out.write(interleaved.data(), static_cast<std::int64_t>(n), error))
                return RenderIoError;
            if (monitor.progress) monitor.progress(pos + n, total);
        }
        // Reached only after every block was written; any earlier return leaves the output
        // uncommitted.
        if (!out.commit(error)) return RenderIoError;
        // The summary is filled only on success.
        if (summary != nullptr) *summary = sum;
        return RenderOk;
    } catch (const std::bad_alloc&) {
        error = "out of memory";
    } catch (const std::exception& e) {
        error = e.what();
    }
    return RenderIoError;
}

} // namespace offline
