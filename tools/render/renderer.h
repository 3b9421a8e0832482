#pragma once

#include "framework/dsp_interface.h"
#include "presets/bank_manager.h"
#include "render/render_options.h"
#include "render/render_target.h"

#include <string>

namespace offline {

enum RenderStatus { RenderOk = 0, RenderIoError = 1, RenderUsageError = 2 };

// Runs `algo` over the input file as a host would and writes its stereo output as a float
// WAV at the input's rate: init, reset_params, set_sample_rate, set_tempo (if given), the
// parameter texts, reset, then blocks of options.block frames over the input followed by
// options.tail_seconds of silence. A mono input feeds both inputs.
// Returns RenderOk, RenderUsageError for an unknown parameter name or a text the parameter
// cannot read, RenderIoError for input or output problems; `error` then holds one line. The
// output file is replaced only by a complete render. The caller owns `algo` and shuts it down.
int render(const RenderOptions& options, RenderTarget& target, std::string& error);
// The same for an algorithm driven directly; `programs` is the bank --program picks from.
int render(const RenderOptions& options, zevu::DspInterface& algo, std::string& error,
           const zevu::BankManager* programs = nullptr);

// The index of the parameter whose full name is exactly `name`, or -1.
int find_param(zevu::DspInterface& algo, const std::string& name);
int find_param(RenderTarget& target, const std::string& name);

} // namespace offline
