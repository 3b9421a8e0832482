#pragma once

#include "check.h"
#include "testhost/test_host.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace validate {

// Two channels of audio, as the host owns them.
struct Stereo {
    std::vector<float> left, right;

    explicit Stereo(std::size_t frames = 0) : left(frames, 0.0f), right(frames, 0.0f) {}
    std::size_t frames() const { return left.size(); }
    // The frames [from, to) of both channels.
    Stereo slice(std::size_t from, std::size_t to) const;
    void append(const Stereo& more);
};

// A test signal that gives a delay something to do: noise bursts, clicks and a decaying tone,
// with gaps of silence between them where echoes show. The same seed gives the same samples.
Stereo test_signal(std::size_t frames, double rate, unsigned seed);
// Uniform noise of the given amplitude.
Stereo noise(std::size_t frames, float amplitude, unsigned seed);

// The host's block sizes, one answer per process call (main thread only).
using BlockPlan = std::function<int()>;
BlockPlan fixed_blocks(int size);

// One plug-in instance opened through the library's entry; every call goes through the C
// interface. Not thread-safe beyond what the interface itself promises.
class Instance {
public:
    // Opens a new instance; ok() tells whether the entry gave one.
    explicit Instance(const Target& target);
    ~Instance();
    Instance(const Instance&) = delete;
    Instance& operator=(const Instance&) = delete;

    bool ok() const { return effect_ != nullptr; }
    vst2::AEffect* effect() const { return effect_; }
    testhost::TestHost& host() { return *host_; }
    std::intptr_t dispatch(std::int32_t op, std::int32_t index = 0, std::intptr_t value = 0,
                           void* ptr = nullptr, float opt = 0.0f) const;
    std::string text(std::int32_t op, std::int32_t index = 0) const {
        return host_->text(op, index);
    }
    int params() const { return effect_->numParams; }
    int programs() const { return effect_->numPrograms; }

    // Sample rate and maximum block size, then resume, as hosts start audio.
    void start(double rate, int max_block);
    void suspend() const { dispatch(vst2::effMainsChanged, 0, 0); }
    void resume() const { dispatch(vst2::effMainsChanged, 0, 1); }
    // Sets the rate the plug-in is told and the rate the host reports in its time info.
    void set_rate(double rate);

    // Runs the input through processReplacing in blocks the plan chooses, separate buffers.
    Stereo process(const Stereo& in, const BlockPlan& plan) const;
    Stereo process(const Stereo& in, int block) const { return process(in, fixed_blocks(block)); }
    // Runs the input through processReplacing in place: the host hands the same buffers in and out.
    Stereo process_in_place(const Stereo& in, int block) const;

    // The chunk the plug-in answers (index 0: bank, 1: program), copied; empty when none.
    std::vector<unsigned char> chunk(int index) const;
    // Hands the plug-in a chunk; answers what effSetChunk answered.
    std::intptr_t set_chunk(int index, std::vector<unsigned char> bytes) const;

private:
    std::unique_ptr<testhost::TestHost> host_;
    vst2::AEffect* effect_ = nullptr;
};

// "" when both are bit-identical; otherwise where and by how much the first differing sample
// differs. A tolerance above zero accepts differences up to it (and says how large the largest
// was).
std::string compare(const Stereo& expected, const Stereo& actual, double tolerance = 0.0);
// The largest absolute difference between the two.
double max_difference(const Stereo& a, const Stereo& b);
// "" when every sample is finite and none is subnormal; otherwise the first bad one.
std::string bad_sample(const Stereo& audio, std::size_t offset = 0);
// Root mean square of both channels over frames [from, to).
double rms(const Stereo& audio, std::size_t from, std::size_t to);
// The largest magnitude over frames [from, to).
double peak(const Stereo& audio, std::size_t from, std::size_t to);

// Up to six programs spread over the list of n: plain echoes, cross-feed, filters, LFOs.
std::vector<int> spread_programs(int n);

// Formats a number for a verdict line.
std::string num(double value);

} // namespace validate
