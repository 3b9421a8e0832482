/*
 * Tests the offline audio file layer against libsndfile. Float WAV files written by
 * write_float_wav must read back bit for bit. Files that libsndfile writes in other formats must
 * read back scaled to -1..1. Unreadable and unwritable paths must fail with a one-line error
 * naming the file. AudioWriter must write through a temporary beside the target, remove it unless
 * committed, and keep the target's permissions when it replaces a file.
 */
#include "render/audio_file.h"

#include "tools/tool_fixtures.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <sys/stat.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

namespace {

using tools_testing::read_bytes;
using tools_testing::ScratchDir;
using tools_testing::write_text;

// Values a float file must carry unchanged, beyond the -1..1 an integer file could hold.
std::vector<float> awkward_values(std::size_t n, float salt) {
    // Every third sample is scaled by 2.5, so with salt 1.5 values reach 3.75. The first three
    // samples are then overwritten with the smallest normal float, a tiny negative and a large
    // value, which needs n of at least 3.
    std::vector<float> v(n);
    for (std::size_t i = 0; i < n; ++i)
        v[i] = salt * std::sin(0.37f * static_cast<float>(i)) * (i % 3 == 0 ? 2.5f : 1.0f);
    v[0] = std::numeric_limits<float>::min();
    v[1] = -1.0e-30f;
    v[2] = 1.0e6f;
    return v;
}

struct RoundTrip {
    int channels;
    int rate;
    std::size_t frames;
};

TEST(FloatWav, ReadsBackExactlyWhatWasWritten) {
    // One-frame, odd-length and zero-frame files are among the cases.
    const RoundTrip cases[] = {
        {1, 8000, 1}, {1, 44100, 5000}, {2, 48000, 4097}, {2, 96000, 12345}, {2, 22050, 0},
    };
    ScratchDir dir;
    for (const auto& c : cases) {
        const std::string label = std::to_string(c.channels) + " ch, " + std::to_string(c.rate) +
                                  " Hz, " + std::to_string(c.frames);
        std::vector<std::vector<float>> data;
        // Fewer than three frames cannot take awkward_values, so those channels hold a constant
        // instead.
        for (int ch = 0; ch < c.channels; ++ch)
            data.push_back(c.frames >= 3 ? awkward_values(c.frames, 0.5f + ch)
                                         : std::vector<float>(c.frames, 0.25f * (ch + 1)));
        // Each case overwrites the same file, and the check after the loop shows that none of them
        // left a temporary behind.
        const std::string path = dir.file("round.wav");
        std::string error;
        ASSERT_TRUE(offline::write_float_wav(path, data, c.rate, error)) << label << error;

        SF_INFO info{};
        SNDFILE* f = sf_open(path.c_str(), SFM_READ, &info);
        ASSERT_NE(f, nullptr) << label;
        // Read through libsndfile directly, so the format check does not rest on read_audio.
        EXPECT_EQ(info.format, SF_FORMAT_WAV | SF_FORMAT_FLOAT) << label;
        sf_close(f);

        offline::AudioData back;
        ASSERT_TRUE(offline::read_audio(path, back, error)) << label << error;
        EXPECT_EQ(back.rate, c.rate) << label;
        EXPECT_EQ(back.frames(), static_cast<std::int64_t>(c.frames)) << label;
        // Plain equality: any trip through an integer format or any rounding would change at least
        // the out-of-range values.
        EXPECT_EQ(back.channels, data) << label;
    }
    EXPECT_EQ(dir.names(), (std::set<std::string>{"round.wav"}));
}

// Integer and compressed files, written here with libsndfile itself.
struct Foreign {
    const char* name;
    int format;
    int channels;
    int rate;
};

// libsndfile writes every case from the same shorts, so each format starts from identical integer
// samples.
TEST(ReadAudio, ReadsOtherFormatsScaledToUnity) {
    const Foreign cases[] = {
        {"pcm16.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 44100},
        {"pcm24.aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_24, 2, 48000},
        {"pcm16.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 2, 32000},
    };
    ScratchDir dir;
    // Includes both integer extremes and the smallest steps either side of zero.
    const std::vector<short> pattern = {0, 16384, -16384, 32767, -32768, 1, -1, 8192};
    for (const auto& c : cases) {
        const std::string path = dir.file(c.name);
        SF_INFO info{};
        info.format = c.format;
        info.channels = c.channels;
        info.samplerate = c.rate;
        SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
        ASSERT_NE(f, nullptr) << c.name << ": " << sf_strerror(nullptr);
        // Interleaved; the second channel runs the pattern backwards.
        std::vector<short> frames;
        for (std::size_t i = 0; i < pattern.size(); ++i) {
            frames.push_back(pattern[i]);
            if (c.channels == 2) frames.push_back(pattern[pattern.size() - 1 - i]);
        }
        // Counts are in frames, and each frame holds one sample per channel.
        ASSERT_EQ(sf_writef_short(f, frames.data(), static_cast<sf_count_t>(pattern.size())),
                  static_cast<sf_count_t>(pattern.size()));
        sf_close(f);

        offline::AudioData in;
        std::string error;
        ASSERT_TRUE(offline::read_audio(path, in, error)) << c.name << ": " << error;
        EXPECT_EQ(in.rate, c.rate) << c.name;
        ASSERT_EQ(in.channels.size(), static_cast<std::size_t>(c.channels)) << c.name;
        for (int ch = 0; ch < c.channels; ++ch) {
            ASSERT_EQ(in.channels[ch].size(), pattern.size()) << c.name;
            for (std::size_t i = 0; i < pattern.size(); ++i) {
                const short s = ch == 0 ? pattern[i] : pattern[pattern.size() - 1 - i];
                // The expected value is exactly s/32768 for the 24-bit and FLAC files too: 16384
                // reads as 0.5, -32768 as -1 and 32767 as just under 1.
                EXPECT_EQ(in.channels[ch][i], s / 32768.0f) << c.name << " ch " << ch << " " << i;
            }
        }
    }
}

struct Unreadable {
    const char* what;
    const char* name;
    const char* problem;
};

TEST(ReadAudio, RefusesWhatItCannotRenderWithOneLine) {
    ScratchDir dir;
    // Text and an empty file both carry a .wav name, so the extension alone cannot get them
    // through.
    write_text(dir.file("text.wav"), "this is not a sound file, only some words\n");
    write_text(dir.file("empty.wav"), "");
    // A folder named like a sound file must be refused as a directory.
    std::filesystem::create_directory(dir.file("folder.wav"));
    {
        SF_INFO info{};
        info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
        // A valid float WAV that read_audio must still refuse, naming the channel count.
        info.channels = 3;
        info.samplerate = 44100;
        SNDFILE* f = sf_open(dir.file("three.wav").c_str(), SFM_WRITE, &info);
        ASSERT_NE(f, nullptr);
        const float frame[3] = {0.1f, 0.2f, 0.3f};
        sf_writef_float(f, frame, 1);
        sf_close(f);
    }
    const Unreadable cases[] = {
        {"missing", "nothing.wav", "no such file"},    {"not audio", "text.wav", "text.wav"},
        {"empty", "empty.wav", "empty.wav"},           {"directory", "folder.wav", "directory"},
        {"three channels", "three.wav", "3 channels"},
    };
    for (const auto& c : cases) {
        offline::AudioData in;
        // Setting a rate beforehand shows that a failed read leaves the output alone.
        in.rate = 1234;
        std::string error;
        EXPECT_FALSE(offline::read_audio(dir.file(c.name), in, error)) << c.what;
        EXPECT_NE(error.find(c.problem), std::string::npos) << c.what << ": " << error;
        EXPECT_NE(error.find(c.name), std::string::npos) << c.what << ": " << error;
        // Each error must name both the problem and the file and fit on one line.
        EXPECT_EQ(error.find('\n'), std::string::npos) << c.what << ": " << error;
        EXPECT_EQ(in.rate, 1234) << c.what;
    }
}

TEST(AudioWriter, AnUncommittedWriteLeavesTheTargetAndNoLeftovers) {
    ScratchDir dir;
    const std::string target = dir.file("out.wav");
    write_text(target, "previous render");
    {
        offline::AudioWriter w;
        std::string error;
        ASSERT_TRUE(w.open(target, 2, 44100, error)) << error;
        const std::vector<float> frames(2 * 1000, 0.5f);
        ASSERT_TRUE(w.write(frames.data(), 1000, error)) << error;
        // A temporary exists next to the target while writing...
        EXPECT_EQ(dir.names().size(), 2u);
        EXPECT_EQ(read_bytes(target), "previous render");
    }
    // ...and is gone once the writer is dropped without commit.
    EXPECT_EQ(read_bytes(target), "previous render");
    EXPECT_EQ(dir.names(), (std::set<std::string>{"out.wav"}));
}

TEST(AudioWriter, ReplacingAFileKeepsItsPermissions) {
    ScratchDir dir;
    const std::string target = dir.file("out.wav");
    write_text(target, "previous render");
    ASSERT_EQ(::chmod(target.c_str(), 0640), 0);
    std::string error;
    ASSERT_TRUE(offline::write_float_wav(target, {{0.1f, 0.2f}}, 8000, error)) << error;
    struct stat st {};
    ASSERT_EQ(::stat(target.c_str(), &st), 0);
    // Masking with 07777 drops the file-type bits, so only the mode bits are compared, and they
    // must still be 0640 after the replacement.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    offline::AudioData back;
    ASSERT_TRUE(offline::read_audio(target, back, error)) << error;
    EXPECT_EQ(back.channels, (std::vector<std::vector<float>>{{0.1f, 0.2f}}));
}

struct Unwritable {
    const char* what;
    const char* path; // inside the scratch directory
    const char* problem;
};

TEST(FloatWav, ReportsUnwritableTargetsAndCreatesNothing) {
    ScratchDir dir;
    write_text(dir.file("plain.txt"), "a file, not a directory");
    std::filesystem::create_directory(dir.file("taken.wav"));
    const Unwritable cases[] = {
        {"missing directory", "no/such/dir/out.wav", "No such file or directory"},
        {"file as directory", "plain.txt/out.wav", "Not a directory"},
        {"directory as file", "taken.wav", "is a directory"},
        {"no file name", "sub/", "not a file name"},
    };
    // No case may create a directory, a temporary or a file, and comparing against this snapshot
    // checks that.
    const auto before = dir.names();
    for (const auto& c : cases) {
        const std::string path = dir.file(c.path);
        std::string error;
        EXPECT_FALSE(offline::write_float_wav(path, {{0.0f, 0.5f}, {0.5f, 0.0f}}, 8000, error))
            << c.what;
        EXPECT_NE(error.find(c.problem), std::string::npos) << c.what << ": " << error;
        // The message must contain the full path as given.
        EXPECT_NE(error.find(path), std::string::npos) << c.what << ": " << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << c.what << ": " << error;
        EXPECT_EQ(dir.names(), before) << c.what;
    }
    // Nothing may be written inside the directory that stands where the target file would go.
    EXPECT_TRUE(std::filesystem::is_empty(dir.file("taken.wav")));
}

TEST(FloatWav, RefusesChannelsOfDifferentLengths) {
    ScratchDir dir;
    std::string error;
    // Two channels holding two samples and one sample are refused before any file is created.
    EXPECT_FALSE(offline::write_float_wav(dir.file("x.wav"), {{0.0f, 0.5f}, {0.5f}}, 8000, error));
    EXPECT_NE(error.find("different lengths"), std::string::npos) << error;
    EXPECT_TRUE(dir.names().empty());
}

} // namespace
