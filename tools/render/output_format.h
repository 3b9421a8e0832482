#pragma once

#include <string>

namespace offline {

// The sample format a user may ask for; Default lets the file format decide (float where the
// format holds it, 24-bit integers for FLAC, the codec's own for the compressed ones).
enum class SampleFormat { Default, Pcm16, Pcm24, Float };

// Reads "16", "24" or "float" (also "32f"); false for anything else.
bool parse_sample_format(const std::string& text, SampleFormat& out);

// The libsndfile format for an output path, from its extension (case ignored): .wav, .flac,
// .aif/.aiff, .ogg/.oga (Vorbis) and .mp3 when the installed libsndfile can write it; WAV for
// a name without one (/dev/null, a FIFO). On an unwritable extension, or a sample format the file
// format cannot hold, answers false with a one-line message. `described` names what will be written
// ("24-bit FLAC").
bool choose_output_format(const std::string& path, SampleFormat sample, int& sndfile_format,
                          std::string& described, std::string& error);

// Whether samples beyond -1..1 are clipped in this format (integers and lossy codecs) rather
// than kept (floats).
bool format_clips(int sndfile_format);

} // namespace offline
