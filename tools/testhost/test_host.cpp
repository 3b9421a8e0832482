/*
 * A test host for VST2 plug-ins. open calls the entry with a static callback, and later callbacks
 * reach this TestHost through the effect's user field. Calls made during the entry, before the
 * effect exists, go to the host stored in opening. answer replies from the host's public settings
 * and records automation, display updates, MIDI requests and MIDI output. The helpers wrap
 * dispatcher calls, build MIDI event lists and run audio block by block; close sends effClose once
 * and forgets the effect.
 */
#include "testhost/test_host.h"

#include <algorithm>
#include <cstring>

namespace testhost {

namespace {
// The plug-in calls back before its AEffect exists (audioMasterVersion in its entry).
TestHost* opening = nullptr;
} // namespace

TestHost::~TestHost() {
    close();
}

vst2::AEffect* TestHost::open(EntryProc entry) {
    // opening is one shared pointer, set only for the length of the entry call.
    opening = this;
    effect_ = entry != nullptr ? entry(&TestHost::callback) : nullptr;
    opening = nullptr;
    // From here on, callbacks find this host through user.
    if (effect_ != nullptr) effect_->user = this;
    return effect_;
}

void TestHost::close() {
    if (effect_ != nullptr) effect_->dispatcher(effect_, vst2::effClose, 0, 0, nullptr, 0.0f);
    // Clearing effect_ means a second close, or the destructor after close, sends nothing.
    effect_ = nullptr;
}

std::intptr_t VST2_CALL TestHost::callback(vst2::AEffect* e, std::int32_t op, std::int32_t index,
                                           std::intptr_t value, void* ptr, float opt) {
    TestHost* host =
        (e != nullptr && e->user != nullptr) ? static_cast<TestHost*>(e->user) : opening;
    return host != nullptr ? host->answer(op, index, value, ptr, opt) : 0;
}

std::intptr_t TestHost::answer(std::int32_t op, std::int32_t index, std::intptr_t value, void* ptr,
                               float opt) {
    switch (op) {
    case vst2::audioMasterVersion: return version;
    // Each automation is kept as its parameter index and value.
    case vst2::audioMasterAutomate: automated.emplace_back(index, opt); return 0;
    case vst2::audioMasterUpdateDisplay: ++display_updates; return 1;
    case vst2::audioMasterWantMidi: ++want_midi; return 1;
    case vst2::audioMasterProcessEvents: {
        const auto* events = static_cast<const vst2::VstEvents*>(ptr);
        if (events == nullptr) return 0;
        // Non-MIDI events are skipped; each call adds one list, which may be empty.
        std::vector<std::array<unsigned char, 4>> list;
        vst2::VstEvent* const* pointers = events->events;
        for (std::int32_t i = 0; i < events->numEvents; ++i) {
            const auto* m = reinterpret_cast<const vst2::VstMidiEvent*>(pointers[i]);
            if (m->type != vst2::kVstMidiType) continue;
            list.push_back({static_cast<unsigned char>(m->midiData[0]),
                            static_cast<unsigned char>(m->midiData[1]),
                            static_cast<unsigned char>(m->midiData[2]),
                            static_cast<unsigned char>(m->midiData[3])});
        }
        midi_out.push_back(std::move(list));
        return 1;
    }
    case vst2::audioMasterGetTime: {
        if (!time_available) return 0;
        // Asked on the audio thread and the editor's alike: each thread gets a record of its own.
        thread_local vst2::VstTimeInfo time;
        // The returned pointer stays valid until the same thread asks again, which overwrites the
        // record.
        std::memset(&time, 0, sizeof(time));
        time.sampleRate = sample_rate;
        time.tempo = tempo;
        time.flags = tempo_valid ? vst2::kVstTempoValid : 0;
        return reinterpret_cast<std::intptr_t>(&time);
    }
    case vst2::audioMasterPinConnected:
        // 0 means connected.
        return (value == 1 && index == 1 && !right_connected) ? 1 : 0;
    case vst2::audioMasterGetNumAutomatableParameters: return automatable;
    case vst2::audioMasterGetParameterQuantization: return quantization;
    case vst2::audioMasterGetDirectory: return reinterpret_cast<std::intptr_t>(directory);
    default: return 0;
    }
}

std::intptr_t TestHost::dispatch(std::int32_t op, std::int32_t index, std::intptr_t value,
                                 void* ptr, float opt) const {
    return effect_->dispatcher(effect_, op, index, value, ptr, opt);
}

std::string TestHost::text(std::int32_t op, std::int32_t index) const {
    char buf[256];
    // The buffer is filled with '#' and ends in a terminator, so a plug-in that writes nothing
    // yields 255 '#', and text without a terminator still stops at the last byte.
    std::memset(buf, '#', sizeof(buf));
    buf[sizeof(buf) - 1] = '\0';
    dispatch(op, index, 0, buf);
    return buf;
}

std::intptr_t TestHost::send_midi(std::initializer_list<std::array<int, 3>> messages,
                                  int delta) const {
    std::vector<vst2::VstMidiEvent> events(messages.size());
    // VstEvents ends in room for two pointers; the list continues past it.
    std::vector<std::intptr_t> block(2 + messages.size() + 2, 0);
    auto* list = reinterpret_cast<vst2::VstEvents*>(block.data());
    vst2::VstEvent** pointers = list->events;
    std::size_t i = 0;
    for (const auto& m : messages) {
        vst2::VstMidiEvent& e = events[i];
        e.type = vst2::kVstMidiType;
        e.byteSize = static_cast<std::int32_t>(sizeof(e));
        // Every message in one call shares the same delta.
        e.deltaFrames = delta;
        for (std::size_t b = 0; b < 3; ++b)
            e.midiData[b] = static_cast<char>(m[b]);
        pointers[i] = reinterpret_cast<vst2::VstEvent*>(&e);
        ++i;
    }
    list->numEvents = static_cast<std::int32_t>(messages.size());
    // events and block must outlive the dispatch because the list points into them.
    return dispatch(vst2::effProcessEvents, 0, 0, list);
}

void TestHost::start_audio(float rate, int block) const {
    // Sends the rate first, then the block size, then turns mains on with value 1.
    dispatch(vst2::effSetSampleRate, 0, 0, nullptr, rate);
    dispatch(vst2::effSetBlockSize, 0, block);
    dispatch(vst2::effMainsChanged, 0, 1);
}

std::vector<std::vector<float>> TestHost::run(const std::vector<float>& left,
                                              const std::vector<float>& right, int block,
                                              bool replacing) const {
    const std::size_t n = left.size();
    // right is read for left.size() samples, so it must be at least as long as left; the outputs
    // are two channels of that length.
    std::vector<std::vector<float>> out(2, std::vector<float>(n, 0.0f));
    // Inputs are copied, so the plug-in gets writable buffers and the caller's vectors stay
    // untouched.
    std::vector<float> l = left, r = right;
    for (std::size_t pos = 0; pos < n;) {
        // The last block may be shorter: n = 1000 with block 256 runs 256, 256, 256 and 232.
        const auto len = std::min<std::size_t>(static_cast<std::size_t>(block), n - pos);
        float* ins[2] = {l.data() + pos, r.data() + pos};
        float* outs[2] = {out[0].data() + pos, out[1].data() + pos};
        if (replacing)
            effect_->processReplacing(effect_, ins, outs, static_cast<std::int32_t>(len));
        else
            effect_->process(effect_, ins, outs, static_cast<std::int32_t>(len));
        pos += len;
    }
    return out;
}

} // namespace testhost
