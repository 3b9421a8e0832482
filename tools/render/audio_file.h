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

// Writes audio data without ever leaving a partial file under the target's name. A regular
// file (or a new one) is written to a hidden temporary next to it, which replaces it only once
// complete and on disk; a symbolic link is written through, to the file it points at (the link
// stays). A FIFO or character device (/dev/null, a pipe to a player) gets the complete file as
// a stream once it is done. Directories, block devices and sockets are refused. A writer
// destroyed or abandoned before commit() leaves the target as it was and removes its temporary,
// also when the process is interrupted (see interrupt_cleanup.h).
class AudioWriter {
public:
    AudioWriter() = default;
    ~AudioWriter();
    AudioWriter(const AudioWriter&) = delete;
    AudioWriter& operator=(const AudioWriter&) = delete;

    // `format` is a libsndfile format (output_format.h); 32-bit float WAV without one.
    bool open(const std::string& path, int channels, int rate, std::string& error);
    bool open(const std::string& path, int channels, int rate, int format, std::string& error);
    // Interleaved frames of the channel count given to open().
    bool write(const float* interleaved, std::int64_t frames, std::string& error);
    bool commit(std::string& error);
    // Drops what was written; the target stays as it was.
    void abandon();

private:
    bool commit_stream(std::string& error);

    sf_private_tag* file_ = nullptr;
    int fd_ = -1;
    // A FIFO or device written as a stream at commit; -1 for a file replaced by rename.
    int stream_fd_ = -1;
    int channels_ = 0;
    int cleanup_slot_ = -1;
    std::int64_t bytes_ = 0, max_bytes_ = 0;
    std::string target_, shown_, temp_;
};

// The file path that rename must replace for `path`: `path` itself, or for a symbolic link
// (also one whose target does not exist yet) the file it finally points at. Empty with a
// message in `error` for a loop of links.
std::string resolve_links(const std::string& path, std::string& error);

// Writes a whole sound as 32-bit float WAV through AudioWriter. Every channel must have the same
// length.
bool write_float_wav(const std::string& path, const std::vector<std::vector<float>>& channels,
                     int rate, std::string& error);

} // namespace offline
