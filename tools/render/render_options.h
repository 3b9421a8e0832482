#pragma once

#include "render/output_format.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace offline {

// What one offline render does: the file to process, where the result goes, the parameter
// texts to apply (name, text as the editor would read it), the host tempo, the host block size
// and how long to keep processing silence after the input so the echoes die out.
struct RenderOptions {
    std::string input, output;
    std::vector<std::pair<std::string, std::string>> params;
    // Normalized values (0..1) as a host's automation sends them: the way to set kinds that
    // take no text, such as "Flags" or a filter type. Applied after the texts.
    std::vector<std::pair<std::string, double>> values;
    // Normalized values that arrive during the render, at a time in seconds from its start.
    struct Automation {
        double seconds;
        std::string name;
        double value;
        bool operator==(const Automation&) const = default;
    };
    std::vector<Automation> automation;
    // Short MIDI messages from the host's event stream, at a time in seconds.
    struct MidiMessage {
        double seconds;
        std::array<std::uint8_t, 3> bytes;
        bool operator==(const MidiMessage&) const = default;
    };
    std::vector<MidiMessage> midi;
    std::optional<double> tempo;
    // A factory program, loaded before the texts and values.
    std::optional<int> program;
    // Print the factory programs' numbered names instead of rendering.
    bool list_programs = false;
    // Print every parameter (index, name, text, unit, accepted texts) instead of rendering.
    bool list_params = false;
    // Render even when OUTPUT is the INPUT file itself (it is read whole before the write).
    bool force = false;
    // No summary line and no progress on standard error; warnings still show.
    bool quiet = false;
    // The sample format of the output; the file format comes from OUTPUT's extension.
    SampleFormat format = SampleFormat::Default;
    // The plug-in's "NRPN Compatibility" option for this render. Without it the plug-in runs
    // with its default (0), never with what the user's own store holds.
    std::optional<int> nrpn_mode;
    // The plug-in library to load; empty: the one shipped beside the renderer.
    std::string plugin;
    int block = 512;
    double tail_seconds = 2.0;
};

// Reads `moxidel-render [options] INPUT OUTPUT`. On success replaces `options` and returns
// true; on failure leaves `options` untouched and puts a one-line message naming the problem
// in `error`. Options and file names may come in any order; "--" ends the options.
bool parse_render_args(int argc, char** argv, RenderOptions& options, std::string& error);

} // namespace offline
