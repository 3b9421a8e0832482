#include "render/renderer.h"

#include "render/audio_file.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <exception>
#include <vector>

namespace offline {

int find_param(RenderTarget& target, const std::string& name) {
    const int n = target.param_count();
    for (int i = 0; i < n; ++i)
        if (target.param_name(i) == name) return i;
    return -1;
}

int find_param(zevu::DspInterface& algo, const std::string& name) {
    for (int i = 0; i < algo.get_nbr_params(); ++i) {
        char buf[64] = {};
        algo.use_param(i)->get_name(buf, sizeof(buf));
        if (name == buf) return i;
    }
    return -1;
}

int render(const RenderOptions& options, zevu::DspInterface& algo, std::string& error,
           const zevu::BankManager* programs) {
    try {
        DspTarget target(algo, programs);
        return render(options, target, error);
    } catch (const std::exception& e) {
        error = e.what();
        return RenderIoError;
    }
}

int render(const RenderOptions& options, RenderTarget& algo, std::string& error) {
    try {
        if (options.block < 1) {
            error = "the block size must be at least one frame";
            return RenderUsageError;
        }
        if (!(options.tail_seconds >= 0.0 && std::isfinite(options.tail_seconds))) {
            error = "the tail must be a finite number of seconds, not negative";
            return RenderUsageError;
        }
        if (options.program) {
            const int count = algo.program_count();
            if (*options.program >= count) {
                error = "no program " + std::to_string(*options.program) +
                        (count > 0 ? " (0 to " + std::to_string(count - 1) + ")" : "");
                return RenderUsageError;
            }
        }

        // Names are checked before any file is touched: a typo should not cost a long read.
        std::vector<int> indices;
        indices.reserve(options.params.size());
        for (const auto& [name, text] : options.params) {
            const int index = find_param(algo, name);
            if (index < 0) {
                error = "unknown parameter " + name;
                return RenderUsageError;
            }
            indices.push_back(index);
        }
        std::vector<int> value_indices;
        for (const auto& [name, x] : options.values) {
            const int index = find_param(algo, name);
            if (index < 0) {
                error = "unknown parameter " + name;
                return RenderUsageError;
            }
            value_indices.push_back(index);
        }
        // Automation and MIDI both land on their frame; a step is one or the other.
        struct Step {
            std::int64_t frame;
            int index; // -1: a MIDI message
            float value;
            std::array<std::uint8_t, 3> midi;
        };
        std::vector<Step> steps;
        for (const auto& a : options.automation) {
            const int index = find_param(algo, a.name);
            if (index < 0) {
                error = "unknown parameter " + a.name;
                return RenderUsageError;
            }
            steps.push_back({0, index, static_cast<float>(a.value), {}});
        }
        if (!options.midi.empty() && !algo.takes_midi()) {
            error = "the plug-in takes no MIDI";
            return RenderUsageError;
        }
        for (const auto& m : options.midi)
            steps.push_back({0, -1, 0.0f, m.bytes});

        AudioData in;
        if (!read_audio(options.input, in, error)) return RenderIoError;

        algo.set_sample_rate(static_cast<float>(in.rate));
        if (options.tempo) algo.set_tempo(*options.tempo);
        if (options.program) algo.load_program(*options.program);

        // Texts are read only now: a time in beats or a tempo-relative value depends on the
        // tempo and rate just given.
        for (std::size_t k = 0; k < options.params.size(); ++k) {
            const auto& [name, text] = options.params[k];
            if (!algo.set_param_text(indices[k], text)) {
                error = "cannot read " + text + " for " + name;
                return RenderUsageError;
            }
        }
        for (std::size_t k = 0; k < options.values.size(); ++k)
            algo.set_param_normalized(value_indices[k],
                                      static_cast<float>(options.values[k].second));
        algo.start();

        for (std::size_t k = 0; k < steps.size(); ++k) {
            const double seconds = k < options.automation.size()
                                       ? options.automation[k].seconds
                                       : options.midi[k - options.automation.size()].seconds;
            steps[k].frame = std::llround(seconds * in.rate);
        }
        std::stable_sort(steps.begin(), steps.end(),
                         [](const Step& a, const Step& b) { return a.frame < b.frame; });
        std::size_t next_step = 0;

        const std::int64_t in_frames = in.frames();
        const std::int64_t tail_frames =
            std::max<std::int64_t>(0, std::llround(options.tail_seconds * in.rate));
        const std::int64_t total = in_frames + tail_frames;

        // Opened before processing so an unwritable output fails at once, not after the work.
        FloatWavWriter out;
        if (!out.open(options.output, 2, in.rate, error)) return RenderIoError;

        const auto block = static_cast<std::size_t>(options.block);
        std::vector<float> in_l(block), in_r(block), out_l(block), out_r(block);
        std::vector<float> interleaved(2 * block);
        float* inputs[2] = {in_l.data(), in_r.data()};
        float* outputs[2] = {out_l.data(), out_r.data()};
        const std::vector<float>& src_l = in.channels[0];
        const std::vector<float>& src_r = in.channels.size() > 1 ? in.channels[1] : in.channels[0];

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

            for (std::size_t i = 0; i < static_cast<std::size_t>(n); ++i) {
                interleaved[2 * i] = out_l[i];
                interleaved[2 * i + 1] = out_r[i];
            }
            if (!out.write(interleaved.data(), static_cast<std::int64_t>(n), error))
                return RenderIoError;
        }
        if (!out.commit(error)) return RenderIoError;
        return RenderOk;
    } catch (const std::bad_alloc&) {
        error = "out of memory";
    } catch (const std::exception& e) {
        error = e.what();
    }
    return RenderIoError;
}

} // namespace offline
