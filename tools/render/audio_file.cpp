#include "render/audio_file.h"

#include "render/interrupt_cleanup.h"

#include <sndfile.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <new>
#include <string_view>
#include <system_error>

namespace offline {

namespace {

namespace fs = std::filesystem;

// libsndfile's texts sometimes end in a full stop or carry line breaks; our messages are one
// line that the caller may prefix and suffix.
std::string tidy(std::string_view text) {
    std::string s(text);
    for (char& c : s)
        if (c == '\n' || c == '\r' || c == '\t') c = ' ';
    while (!s.empty() && (s.back() == ' ' || s.back() == '.'))
        s.pop_back();
    return s.empty() ? std::string("unknown error") : s;
}

std::string system_message(int err) {
    return tidy(std::generic_category().message(err));
}

class ReadHandle {
public:
    explicit ReadHandle(SNDFILE* f) : f_(f) {}
    ~ReadHandle() {
        if (f_ != nullptr) sf_close(f_);
    }
    ReadHandle(const ReadHandle&) = delete;
    ReadHandle& operator=(const ReadHandle&) = delete;
    SNDFILE* get() const { return f_; }

private:
    SNDFILE* f_;
};

// A RIFF chunk size is 32 bits; keep room for the header and the chunks libsndfile adds.
constexpr std::int64_t MaxWavDataBytes = 0xFFFFFFFFLL - 65536;

// Unique enough across processes (pid), threads and calls (counter) and runs (clock); open()
// with O_EXCL settles any remaining collision by retrying.
std::string temp_suffix(unsigned attempt) {
    static std::atomic<unsigned> counter{0};
    std::uint64_t x = static_cast<std::uint64_t>(::getpid()) << 32;
    x ^= counter.fetch_add(1, std::memory_order_relaxed);
    x ^= static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) *
         0x9E3779B97F4A7C15ULL;
    x += attempt * 0xBF58476D1CE4E5B9ULL;
    x ^= x >> 31;
    static const char digits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    std::string s;
    for (int k = 0; k < 8; ++k) {
        s += digits[x % 36];
        x /= 36;
    }
    return s;
}

} // namespace

bool read_audio(const std::string& path, AudioData& out, std::string& error) {
    try {
        SF_INFO info{};
        ReadHandle file(sf_open(path.c_str(), SFM_READ, &info));
        if (file.get() == nullptr) {
            std::error_code ec;
            if (!fs::exists(path, ec))
                error = "cannot read " + path + ": no such file";
            else if (fs::is_directory(path, ec))
                error = "cannot read " + path + ": it is a directory";
            else
                error = "cannot read " + path + ": " + tidy(sf_strerror(nullptr));
            return false;
        }
        if (info.channels < 1 || info.channels > 2) {
            error = path + " has " + std::to_string(info.channels) +
                    " channels; only mono and stereo files can be rendered";
            return false;
        }
        if (info.samplerate < 1) {
            error = path + " has no valid sample rate";
            return false;
        }

        AudioData data;
        data.rate = info.samplerate;
        data.channels.assign(static_cast<std::size_t>(info.channels), {});
        // The header's frame count is only a hint (streams may not know it): reserve from it
        // when plausible, but read until the end either way.
        if (info.frames > 0 && info.frames < (std::int64_t{1} << 31))
            for (auto& ch : data.channels)
                ch.reserve(static_cast<std::size_t>(info.frames));

        constexpr sf_count_t Chunk = 4096;
        const auto nch = static_cast<std::size_t>(info.channels);
        std::vector<float> buf(static_cast<std::size_t>(Chunk) * nch);
        for (;;) {
            const sf_count_t n = sf_readf_float(file.get(), buf.data(), Chunk);
            if (n <= 0) break;
            for (sf_count_t i = 0; i < n; ++i)
                for (std::size_t c = 0; c < nch; ++c)
                    data.channels[c].push_back(buf[static_cast<std::size_t>(i) * nch + c]);
        }
        if (sf_error(file.get()) != SF_ERR_NO_ERROR) {
            error = "cannot read " + path + ": " + tidy(sf_strerror(file.get()));
            return false;
        }
        out = std::move(data);
        return true;
    } catch (const std::bad_alloc&) {
        error = "cannot read " + path + ": too large to hold in memory";
    } catch (const std::exception& e) {
        error = "cannot read " + path + ": " + tidy(e.what());
    }
    return false;
}

AudioWriter::~AudioWriter() {
    abandon();
}

void AudioWriter::abandon() {
    if (file_ != nullptr) sf_close(file_);
    file_ = nullptr;
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (stream_fd_ >= 0) ::close(stream_fd_);
    stream_fd_ = -1;
    if (!temp_.empty()) ::unlink(temp_.c_str());
    temp_.clear();
    forget_on_interrupt(cleanup_slot_);
    cleanup_slot_ = -1;
    target_.clear();
    shown_.clear();
    channels_ = 0;
    bytes_ = 0;
}

std::string resolve_links(const std::string& path, std::string& error) {
    fs::path p(path);
    // The kernel's own limit on links followed in one lookup.
    for (int hops = 0; hops < 40; ++hops) {
        std::error_code ec;
        if (!fs::is_symlink(p, ec)) return p.string();
        const fs::path to = fs::read_symlink(p, ec);
        if (ec) {
            error = "cannot write " + path + ": " + tidy(ec.message());
            return {};
        }
        p = to.is_absolute() ? to : p.parent_path() / to;
    }
    error = "cannot write " + path + ": too many levels of symbolic links";
    return {};
}

namespace {

// A temporary file no other process can see and that vanishes with its descriptor, for the
// complete file a stream gets at the end.
int anonymous_temp(std::string& error) {
    const char* env = std::getenv("TMPDIR");
    const std::string dir = env != nullptr && env[0] == '/' ? env : "/tmp";
    int fd = ::open(dir.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd >= 0) return fd;
    std::string name = dir + "/moxidel-XXXXXX";
    fd = ::mkstemp(name.data());
    if (fd < 0) {
        error = "no temporary file in " + dir + ": " + system_message(errno);
        return -1;
    }
    ::unlink(name.c_str());
    return fd;
}

const char* kind_of(mode_t mode) {
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISDIR(mode)) return "a directory";
    return "not a file";
}

} // namespace

bool AudioWriter::open(const std::string& path, int channels, int rate, std::string& error) {
    return open(path, channels, rate, SF_FORMAT_WAV | SF_FORMAT_FLOAT, error);
}

bool AudioWriter::open(const std::string& path, int channels, int rate, int format,
                       std::string& error) {
    abandon();
    try {
        if (channels < 1 || rate < 1) {
            error = "cannot write " + path + ": needs at least one channel and a positive rate";
            return false;
        }
        const std::string name = fs::path(path).filename().string();
        if (name.empty() || name == "." || name == "..") {
            error = "cannot write " + path + ": not a file name";
            return false;
        }
        struct stat st {};
        const bool exists = ::stat(path.c_str(), &st) == 0;
        if (!exists && errno != ENOENT) {
            error = "cannot write " + path + ": " + system_message(errno);
            return false;
        }
        if (exists && S_ISDIR(st.st_mode)) {
            error = "cannot write " + path + ": it is a directory";
            return false;
        }
        if (exists && (S_ISFIFO(st.st_mode) || S_ISCHR(st.st_mode))) {
            // Opening a FIFO waits for its reader, as any program writing into one does.
            const int out = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
            if (out < 0) {
                error = "cannot write " + path + ": " + system_message(errno);
                return false;
            }
            stream_fd_ = out;
            fd_ = anonymous_temp(error);
            if (fd_ < 0) {
                error = "cannot write " + path + ": " + error;
                abandon();
                return false;
            }
        } else if (exists && !S_ISREG(st.st_mode)) {
            error = "cannot write " + path + ": it is " + kind_of(st.st_mode) + ", not replaced";
            return false;
        } else {
            // A link is written through: the file it points at is what rename replaces.
            const std::string target = resolve_links(path, error);
            if (target.empty()) return false;
            fs::path dir = fs::path(target).parent_path();
            if (dir.empty()) dir = ".";
            // Hidden, and short enough that a long target name still leaves room for the
            // suffix.
            std::string stem = ".";
            stem.append(fs::path(target).filename().string(), 0, 64);
            stem += '.';
            int fd = -1;
            std::string temp;
            // An interrupt between creating the temporary and arming its removal would leave it.
            const InterruptsHeld held;
            for (unsigned attempt = 0; attempt < 100 && fd < 0; ++attempt) {
                temp = (dir / (stem + temp_suffix(attempt) + ".part")).string();
                // Created with 0666 so the umask decides, as for any new file the user writes.
                fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
                if (fd < 0 && errno != EEXIST) {
                    error = "cannot write " + path + ": " + system_message(errno);
                    return false;
                }
            }
            if (fd < 0) {
                error = "cannot write " + path + ": no free temporary name in " + dir.string();
                return false;
            }
            fd_ = fd;
            temp_ = temp;
            cleanup_slot_ = remove_on_interrupt(temp_.c_str());
            target_ = target;
            // Replacing a file keeps the permissions its owner chose for it.
            if (exists) (void)::fchmod(fd_, st.st_mode & 07777);
        }
        shown_ = path;

        SF_INFO info{};
        info.samplerate = rate;
        info.channels = channels;
        info.format = format;
        file_ = sf_open_fd(fd_, SFM_WRITE, &info, SF_FALSE);
        if (file_ == nullptr) {
            error = "cannot write " + path + ": " + tidy(sf_strerror(nullptr));
            abandon();
            return false;
        }
        // Integer files keep what is over full scale at full scale instead of wrapping round.
        sf_command(file_, SFC_SET_CLIPPING, nullptr, SF_TRUE);
        const int major = format & SF_FORMAT_TYPEMASK;
        max_bytes_ = major == SF_FORMAT_WAV || major == SF_FORMAT_AIFF ? MaxWavDataBytes : 0;
        channels_ = channels;
        return true;
    } catch (const std::exception& e) {
        error = "cannot write " + path + ": " + tidy(e.what());
        abandon();
        return false;
    }
}

bool AudioWriter::write(const float* interleaved, std::int64_t frames, std::string& error) {
    if (file_ == nullptr) {
        error = "cannot write: no output file is open";
        return false;
    }
    if (frames <= 0) return true;
    // The container's 32-bit sizes bound the data whatever the sample size; counted as floats
    // so the limit does not depend on it.
    const std::int64_t add = frames * channels_ * static_cast<std::int64_t>(sizeof(float));
    if (max_bytes_ > 0 && bytes_ + add > max_bytes_) {
        error = "cannot write " + shown_ + ": longer than the format can hold (4 GB)";
        return false;
    }
    const sf_count_t n = sf_writef_float(file_, interleaved, frames);
    if (n != frames) {
        error = "cannot write " + shown_ + ": " + tidy(sf_strerror(file_));
        return false;
    }
    bytes_ += add;
    return true;
}

bool AudioWriter::commit_stream(std::string& error) {
    if (::lseek(fd_, 0, SEEK_SET) != 0) {
        error = "cannot write " + shown_ + ": " + system_message(errno);
        return false;
    }
    std::vector<char> buf(1 << 16);
    for (;;) {
        const ssize_t got = ::read(fd_, buf.data(), buf.size());
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            error = "cannot write " + shown_ + ": " + system_message(errno);
            return false;
        }
        if (got == 0) return true;
        for (ssize_t done = 0; done < got;) {
            const ssize_t put =
                ::write(stream_fd_, buf.data() + done, static_cast<std::size_t>(got - done));
            if (put < 0 && errno == EINTR) continue;
            if (put < 0) {
                error = "cannot write " + shown_ + ": " + system_message(errno);
                return false;
            }
            done += put;
        }
    }
}

bool AudioWriter::commit(std::string& error) {
    if (file_ == nullptr) {
        error = "cannot write: no output file is open";
        return false;
    }
    const std::string shown = shown_, target = target_;
    // Closing writes the final header; a full disk shows up here or in fsync, not earlier.
    const int closed = sf_close(file_);
    file_ = nullptr;
    if (closed != 0) {
        error = "cannot write " + shown + ": " + tidy(sf_error_number(closed));
        abandon();
        return false;
    }
    if (stream_fd_ >= 0) {
        const bool ok = commit_stream(error);
        const int out = stream_fd_;
        stream_fd_ = -1;
        if (::close(out) != 0 && ok) {
            error = "cannot write " + shown + ": " + system_message(errno);
            abandon();
            return false;
        }
        abandon();
        return ok;
    }
    // The data must be on disk before the name points at it, or a crash could leave an empty
    // file where the old one was.
    if (::fsync(fd_) != 0) {
        error = "cannot write " + shown + ": " + system_message(errno);
        abandon();
        return false;
    }
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) {
        error = "cannot write " + shown + ": " + system_message(errno);
        abandon();
        return false;
    }
    if (::rename(temp_.c_str(), target.c_str()) != 0) {
        error = "cannot write " + shown + ": " + system_message(errno);
        abandon();
        return false;
    }
    temp_.clear();
    // Best effort: makes the rename itself survive a crash; nothing to undo if it fails.
    fs::path dir = fs::path(target).parent_path();
    if (dir.empty()) dir = ".";
    const int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        (void)::fsync(dfd);
        ::close(dfd);
    }
    abandon();
    return true;
}

bool write_float_wav(const std::string& path, const std::vector<std::vector<float>>& channels,
                     int rate, std::string& error) {
    try {
        if (channels.empty()) {
            error = "cannot write " + path + ": no channels";
            return false;
        }
        const std::size_t frames = channels[0].size();
        for (const auto& ch : channels)
            if (ch.size() != frames) {
                error = "cannot write " + path + ": channels of different lengths";
                return false;
            }
        AudioWriter w;
        if (!w.open(path, static_cast<int>(channels.size()), rate, error)) return false;
        constexpr std::size_t Chunk = 4096;
        const std::size_t nch = channels.size();
        std::vector<float> buf(Chunk * nch);
        for (std::size_t pos = 0; pos < frames; pos += Chunk) {
            const std::size_t n = std::min(Chunk, frames - pos);
            for (std::size_t i = 0; i < n; ++i)
                for (std::size_t c = 0; c < nch; ++c)
                    buf[i * nch + c] = channels[c][pos + i];
            if (!w.write(buf.data(), static_cast<std::int64_t>(n), error)) return false;
        }
        return w.commit(error);
    } catch (const std::exception& e) {
        error = "cannot write " + path + ": " + tidy(e.what());
        return false;
    }
}

} // namespace offline
