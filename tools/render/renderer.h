#pragma once

#include "framework/dsp_interface.h"
#include "presets/bank_manager.h"
#include "render/render_options.h"
#include "render/render_target.h"

#include <cstdint>
#include <functional>
#include <string>

namespace offline {

enum RenderStatus { RenderOk = 0, RenderIoError = 1, RenderUsageError = 2 };

// What a render tells its caller while it runs (both optional, called on the rendering thread).
struct RenderMonitor {
    // A setting was not taken as written (a value out of range, an event after the end): one
    // line saying what was used instead.
    std::function<void(const std::string&)> warn;
    // Frames done of the total, after each block.
    std::function<void(std::int64_t done, std::int64_t total)> progress;
};

// What was written: the output's format, length and level.
struct RenderSummary {
    std::string format;
    int rate = 0;
    std::int64_t frames = 0;
    float peak = 0.0f; // largest finite magnitude
    // Samples beyond full scale (clipped in integer and compressed files); samples that were
    // infinite or not a number (written as 0).
    std::int64_t over = 0, non_finite = 0;
    bool clips = false;
};

// Runs `algo` over the input file as a host would and writes its stereo output at the input's
// rate, in the format OUTPUT's extension and options.format choose: init, reset_params,
// set_sample_rate, set_tempo (if given), the program, the parameter texts and values, reset,
// then blocks of options.block frames over the input followed by options.tail_seconds of
// silence. A mono input feeds both inputs.
// Returns RenderOk, RenderUsageError for an unknown parameter name, a text the parameter cannot
// read, an unwritable format or an OUTPUT that is the INPUT (without options.force),
// RenderIoError for input or output problems; `error` then holds one line. Everything the
// command line names is checked before the input is read. The output file is replaced only by
// a complete render. The caller owns `algo` and shuts it down.
int render(const RenderOptions& options, RenderTarget& target, std::string& error,
           const RenderMonitor& monitor = {}, RenderSummary* summary = nullptr);
// The same for an algorithm driven directly; `programs` is the bank --program picks from.
int render(const RenderOptions& options, zevu::DspInterface& algo, std::string& error,
           const zevu::BankManager* programs = nullptr);

// Applies a setting's text as the program texts write it (bankc/param_setting.h) to the
// target's parameter. Answers false with `error` naming the texts the parameter takes;
// `warning` says what was used when the text asked for more than the range holds.
bool apply_param_text(RenderTarget& target, int index, const std::string& text, std::string& error,
                      std::string& warning);

// The texts a parameter accepts, in one line: its range or its list of choices.
std::string accepted_texts(RenderTarget& target, int index);

// The index of the parameter whose full name is exactly `name`, or -1.
int find_param(zevu::DspInterface& algo, const std::string& name);
int find_param(RenderTarget& target, const std::string& name);
// The closest full name to a mistyped one, or empty when none is close.
std::string closest_param_name(RenderTarget& target, const std::string& name);

} // namespace offline
