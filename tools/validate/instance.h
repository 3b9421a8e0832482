#pragma once

#include "check.h"
#include "stereo.h"
#include "testhost/test_host.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace validate {

// The host's block sizes, one answer per process call; called on the thread that processes.
using BlockPlan = std::function<int()>;
BlockPlan fixed_blocks(int size);

// Up to six programs spread over the list of n: plain echoes, cross-feed, filters, LFOs.
std::vector<int> spread_programs(int n);

// One plug-in instance opened through the library's entry; every call goes through the C
// interface. Made, used and closed on the check's thread; a check that runs threads of its own
// calls the plug-in directly through effect(). Every member may allocate; none blocks beyond
// what the plug-in's own calls do.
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

} // namespace validate
