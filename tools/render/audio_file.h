#pragma once

#include <cstdint>
#include <string>
#include <vector>

// libsndfile's handle type, declared here so users of this header need not see sndfile.h.
struct sf_private_tag;

namespace offline {

// A whole sound in memory, one vector per channel, all of the same length.
struct AudioData {
    int rate = 0;
    std::vector<std::vector<float>> channels;

    std::int64_t frames() const {
        return channels.empty() ? 0 : static_cast<std::int64_t>(channels[0].size());
    }
};

// Reads any file libsndfile understands (WAV, FLAC, AIFF, Ogg...), mono or stereo, at any rate.
// Integer formats come back scaled to -1..1. On failure returns false with a one-line message.
bool read_audio(const std::string& path, AudioData& out, std::string& error);

// Writes 32-bit float WAV data without ever leaving a partial file under the target's name:
// the samples go to a hidden temporary file next to the target, which replaces the target
// only once it is complete and on disk. A writer destroyed before commit() removes its
// temporary and leaves any existing target as it was.
class FloatWavWriter {
public:
    FloatWavWriter() = default;
    ~FloatWavWriter();
    FloatWavWriter(const FloatWavWriter&) = delete;
    FloatWavWriter& operator=(const FloatWavWriter&) = delete;

    bool open(const std::string& path, int channels, int rate, std::string& error);
    // Interleaved frames of the channel count given to open().
    bool write(const float* interleaved, std::int64_t frames, std::string& error);
    bool commit(std::string& error);
    // Drops what was written; the target stays as it was.
    void abandon();

private:
    sf_private_tag* file_ = nullptr;
    int fd_ = -1;
    int channels_ = 0;
    std::int64_t bytes_ = 0;
    std::string target_, temp_;
};

// Writes a whole sound through FloatWavWriter. Every channel must have the same length.
bool write_float_wav(const std::string& path, const std::vector<std::vector<float>>& channels,
                     int rate, std::string& error);

} // namespace offline
