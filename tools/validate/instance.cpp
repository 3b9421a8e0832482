/*
 * Implements Instance, which opens one plug-in through a TestHost and drives it only through the
 * dispatcher and processReplacing, plus helpers the checks share. The constructor opens the
 * effect, and the destructor closes it through the host only if it opened. start sets the rate,
 * then the block size, then resumes. The process calls walk the input in consecutive frame ranges,
 * and the chunk calls move state bytes between the plug-in and byte vectors.
 */
#include "instance.h"

#include <algorithm>

namespace validate {

BlockPlan fixed_blocks(int size) {
    return [size] { return size; };
}

Instance::Instance(const Target& target) : host_(std::make_unique<testhost::TestHost>()) {
    effect_ = host_->open(target.entry);
    // effOpen is sent only when the entry gave an effect.
    if (effect_ != nullptr) dispatch(vst2::effOpen);
}

Instance::~Instance() {
    if (effect_ != nullptr) host_->close();
}

std::intptr_t Instance::dispatch(std::int32_t op, std::int32_t index, std::intptr_t value,
                                 void* ptr, float opt) const {
    return host_->dispatch(op, index, value, ptr, opt);
}

void Instance::set_rate(double rate) {
    // The host's rate is set before the plug-in hears the new one, so time info asked for during
    // effSetSampleRate already reports it.
    host_->sample_rate = rate;
    dispatch(vst2::effSetSampleRate, 0, 0, nullptr, static_cast<float>(rate));
}

void Instance::start(double rate, int max_block) {
    set_rate(rate);
    dispatch(vst2::effSetBlockSize, 0, max_block);
    resume();
}

Stereo Instance::process(const Stereo& in, const BlockPlan& plan) const {
    const std::size_t n = in.frames();
    // The input is copied because processReplacing takes non-const buffers; the caller's samples
    // stay untouched.
    Stereo input = in, out(n);
    for (std::size_t pos = 0; pos < n;) {
        // A plan answer below 1 is raised to 1 so the loop always advances, and the last block is
        // cut to what remains: 1000 frames at 512 give 512 then 488.
        const auto len =
            std::min<std::size_t>(static_cast<std::size_t>(std::max(plan(), 1)), n - pos);
        float* ins[2] = {input.left.data() + pos, input.right.data() + pos};
        float* outs[2] = {out.left.data() + pos, out.right.data() + pos};
        effect_->processReplacing(effect_, ins, outs, static_cast<std::int32_t>(len));
        pos += len;
    }
    return out;
}

Stereo Instance::process_in_place(const Stereo& in, int block) const {
    Stereo io = in;
    const std::size_t n = in.frames();
    for (std::size_t pos = 0; pos < n;) {
        const auto len = std::min<std::size_t>(static_cast<std::size_t>(block), n - pos);
        float* bufs[2] = {io.left.data() + pos, io.right.data() + pos};
        effect_->processReplacing(effect_, bufs, bufs, static_cast<std::int32_t>(len));
        pos += len;
    }
    return io;
}

std::vector<unsigned char> Instance::chunk(int index) const {
    void* data = nullptr;
    const std::intptr_t size = dispatch(vst2::effGetChunk, index, 0, &data);
    if (size <= 0 || data == nullptr) return {};
    const auto* bytes = static_cast<const unsigned char*>(data);
    // The bytes are copied because the pointer stays the plug-in's.
    return {bytes, bytes + size};
}

std::intptr_t Instance::set_chunk(int index, std::vector<unsigned char> bytes) const {
    // bytes is held by value, so the buffer lives through the call.
    return dispatch(vst2::effSetChunk, index, static_cast<std::intptr_t>(bytes.size()),
                    bytes.data());
}

std::vector<int> spread_programs(int n) {
    std::vector<int> list;
    for (int k = 0; k < 6; ++k) {
        // With n = 10 this gives 0, 1, 3, 5, 6, 8. Below 6, repeats are dropped, so n = 3 gives 0,
        // 1, 2.
        const int i = k * n / 6;
        if (list.empty() || list.back() != i) list.push_back(i);
    }
    return list;
}

} // namespace validate
