/*
 * Maps an output path's extension to a libsndfile format word: a container type OR'ed with a
 * sample subtype. choose_output_format looks the lowercased extension up in a fixed table and lets
 * an explicit sample format replace the row's default subtype where the container allows one. It
 * then asks sf_format_check whether the installed libsndfile accepts the pair. parse_sample_format
 * turns command-line text into the SampleFormat it takes, and format_clips reads the subtype back
 * out of the result.
 */
#include "render/output_format.h"

#include <sndfile.h>

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace offline {

namespace {

// Each byte passes through unsigned char because std::tolower is undefined for negative values
// other than EOF.
std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

struct Container {
    const char* extension;
    const char* name;
    int major;
    // The subtype without a --format, and whether the three choices apply at all.
    int default_subtype;
    bool takes_sample_format;
    bool takes_float;
};

// Two extensions may share a container (.aif/.aiff, .ogg/.oga); the first row doubles as the
// fallback for a path with no extension.
constexpr Container Containers[] = {
    {".wav", "WAV", SF_FORMAT_WAV, SF_FORMAT_FLOAT, true, true},
    {".aif", "AIFF", SF_FORMAT_AIFF, SF_FORMAT_FLOAT, true, true},
    {".aiff", "AIFF", SF_FORMAT_AIFF, SF_FORMAT_FLOAT, true, true},
    {".flac", "FLAC", SF_FORMAT_FLAC, SF_FORMAT_PCM_24, true, false},
    {".ogg", "Ogg Vorbis", SF_FORMAT_OGG, SF_FORMAT_VORBIS, false, false},
    {".oga", "Ogg Vorbis", SF_FORMAT_OGG, SF_FORMAT_VORBIS, false, false},
    {".mp3", "MP3", SF_FORMAT_MPEG, SF_FORMAT_MPEG_LAYER_III, false, false},
};

const char* sample_name(int subtype) {
    switch (subtype) {
    case SF_FORMAT_PCM_16: return "16-bit ";
    case SF_FORMAT_PCM_24: return "24-bit ";
    case SF_FORMAT_FLOAT: return "32-bit float ";
    default: return "";
    }
}

} // namespace

bool parse_sample_format(const std::string& text, SampleFormat& out) {
    // Case is ignored, so "FLOAT" and "32F" are accepted; on false, `out` is left as it was.
    const std::string t = lower(text);
    if (t == "16")
        out = SampleFormat::Pcm16;
    else if (t == "24")
        out = SampleFormat::Pcm24;
    else if (t == "float" || t == "32f")
        out = SampleFormat::Float;
    else
        return false;
    return true;
}

bool choose_output_format(const std::string& path, SampleFormat sample, int& sndfile_format,
                          std::string& described, std::string& error) {
    const std::string ext = lower(std::filesystem::path(path).extension().string());
    // A name without an extension (/dev/null, a FIFO) gets the WAV it always got.
    const Container* c = ext.empty() ? &Containers[0] : nullptr;
    // An empty extension matches no row, so the WAV fallback stands; the extensions are distinct,
    // so at most one row matches.
    for (const Container& k : Containers)
        if (ext == k.extension) c = &k;
    if (c == nullptr) {
        error = "cannot write " + ext + " files; the output's extension chooses the format: " +
                ".wav, .flac, .aif, .aiff, .ogg, .mp3 (none: WAV)";
        return false;
    }
    int subtype = c->default_subtype;
    // Example: .flac with Float passes takes_sample_format but fails takes_float and is refused;
    // with Pcm16 the subtype becomes SF_FORMAT_PCM_16.
    if (sample != SampleFormat::Default) {
        if (!c->takes_sample_format) {
            error = std::string("--format does not apply to ") + c->name +
                    " (a compressed format with no sample size to choose)";
            return false;
        }
        if (sample == SampleFormat::Float && !c->takes_float) {
            error = std::string(c->name) + " holds no float samples; use --format 16 or 24";
            return false;
        }
        subtype = sample == SampleFormat::Pcm16   ? SF_FORMAT_PCM_16
                  : sample == SampleFormat::Pcm24 ? SF_FORMAT_PCM_24
                                                  : SF_FORMAT_FLOAT;
    }
    // sf_format_check judges a whole SF_INFO, so a rate and channel count are filled in; only the
    // format word is kept.
    SF_INFO probe{};
    probe.samplerate = 44100;
    probe.channels = 2;
    probe.format = c->major | subtype;
    if (sf_format_check(&probe) == 0) {
        error = std::string("this libsndfile cannot write ") + c->name + " (" + ext + ")";
        return false;
    }
    sndfile_format = probe.format;
    // sample_name is empty for codec subtypes, so Ogg gives "Ogg Vorbis" while FLAC by default
    // gives "24-bit FLAC".
    described = std::string(sample_name(subtype)) + c->name;
    return true;
}

bool format_clips(int sndfile_format) {
    // Masking off the container leaves the subtype: WAV|FLOAT gives false, FLAC|PCM_24 gives true.
    const int subtype = sndfile_format & SF_FORMAT_SUBMASK;
    return subtype != SF_FORMAT_FLOAT && subtype != SF_FORMAT_DOUBLE;
}

} // namespace offline
