#pragma once

#include "testhost/plugin_library.h"
#include "vst2/vst2_abi.h"

#include <array>
#include <atomic>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace testhost {

// A small VST 2 host: answers the plug-in's callbacks as a test sets them up, records what the
// plug-in tells it, and drives the plug-in only through the C interface.
class TestHost {
public:
    // What the host answers.
    std::intptr_t version = 2400;
    bool time_available = true;
    bool tempo_valid = true;
    double tempo = 120.0;
    // The rate the time info reports; a host keeps it equal to the rate it gave the plug-in.
    double sample_rate = 44100.0;
    bool right_connected = true;
    std::intptr_t automatable = 0;
    std::intptr_t quantization = 0;
    const char* directory = nullptr;

    // What the plug-in told the host.
    std::vector<std::pair<int, float>> automated;
    std::atomic<int> display_updates{0};
    std::atomic<int> want_midi{0};
    // MIDI the plug-in handed over, one list per call.
    std::vector<std::vector<std::array<unsigned char, 4>>> midi_out;

    ~TestHost();

    // Calls the entry with this host's callback; null when the plug-in refused to start.
    vst2::AEffect* open(EntryProc entry);
    void close();
    vst2::AEffect* effect() const { return effect_; }

    std::intptr_t dispatch(std::int32_t op, std::int32_t index = 0, std::intptr_t value = 0,
                           void* ptr = nullptr, float opt = 0.0f) const;
    std::string text(std::int32_t op, std::int32_t index = 0) const;
    void set_param(int index, float value) const { effect_->setParameter(effect_, index, value); }
    float get_param(int index) const { return effect_->getParameter(effect_, index); }
    // Short MIDI messages through the event call, at one sample offset.
    std::intptr_t send_midi(std::initializer_list<std::array<int, 3>> messages,
                            int delta = 0) const;
    // Sample rate, block size and resume, as a host starts audio.
    void start_audio(float rate = 44100.0f, int block = 512) const;
    // Runs frames of stereo audio through processReplacing (or process) in host blocks.
    std::vector<std::vector<float>> run(const std::vector<float>& left,
                                        const std::vector<float>& right, int block,
                                        bool replacing = true) const;

private:
    static std::intptr_t VST2_CALL callback(vst2::AEffect* e, std::int32_t op, std::int32_t index,
                                            std::intptr_t value, void* ptr, float opt);
    std::intptr_t answer(std::int32_t op, std::int32_t index, std::intptr_t value, void* ptr,
                         float opt);

    vst2::AEffect* effect_ = nullptr;
};

} // namespace testhost
