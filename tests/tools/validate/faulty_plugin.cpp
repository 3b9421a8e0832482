// A small stereo plug-in for testing the validation host: a smoothed gain with one parameter,
// well-behaved unless MOXIDEL_FAULT names a fault a host would meet in a careless plug-in.
// Built as a shared library and loaded by moxidel-validate as any plug-in.
#include "vst2/vst2_abi.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

struct Faulty {
    vst2::AEffect effect{};
    std::string fault;
    float gain = 0.5f;     // the parameter, 0..1
    float smoothed = 0.5f; // what the audio uses, following the parameter
    float hum = 0.0f;      // a decaying state, for the subnormal fault
    float phase = 0.0f;    // a slow tremolo
    unsigned char chunk[4] = {};
};

Faulty* self(vst2::AEffect* e) {
    return static_cast<Faulty*>(e->object);
}

void run(vst2::AEffect* e, float** in, float** out, std::int32_t frames) {
    Faulty* f = self(e);
    for (std::int32_t i = 0; i < frames; ++i) {
        f->smoothed += 0.01f * (f->gain - f->smoothed);
        // "block": the tremolo moves once per call instead of with every frame.
        if (f->fault != "block")
            f->phase += 0.0001f;
        else if (i == 0)
            f->phase += 0.0001f * static_cast<float>(frames);
        const float tremolo = 1.0f + 0.1f * std::sin(f->phase);
        const float l = tremolo * in[0][i], r = tremolo * in[1][i];
        f->hum = std::fabs(l) > 0.1f ? 1.0f : f->hum * 0.5f;
        if (f->fault == "subnormal") {
            out[0][i] = f->smoothed * l + 1e-30f * f->hum;
        } else {
            out[0][i] = f->smoothed * l;
        }
        // "inplace": the right output reads the left input after the left output overwrote it.
        out[1][i] = f->smoothed * r + 0.25f * (f->fault == "inplace" ? tremolo * in[0][i] : l);
    }
}

std::intptr_t VST2_CALL dispatch(vst2::AEffect* e, std::int32_t op, std::int32_t index,
                                 std::intptr_t, void* ptr, float) {
    Faulty* f = self(e);
    auto text = [ptr](const char* t) {
        std::strcpy(static_cast<char*>(ptr), t);
        return 1;
    };
    switch (op) {
    case vst2::effClose: delete f; return 1;
    case vst2::effGetProgramName: return text("Only");
    case vst2::effGetProgramNameIndexed: return index == 0 ? text("Only") : 0;
    case vst2::effGetParamName: return index == 0 ? text("Gain") : 0;
    case vst2::effGetParamDisplay: {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%d", static_cast<int>(std::lround(f->gain * 100.0f)));
        return text(buf);
    }
    case vst2::effString2Parameter:
        if (ptr != nullptr && index == 0)
            f->gain = static_cast<float>(std::atoi(static_cast<char*>(ptr))) / 100.0f;
        return 1;
    case vst2::effMainsChanged:
    case vst2::effSetSampleRate:
        f->smoothed = f->gain;
        f->hum = f->phase = 0.0f;
        return 0;
    case vst2::effGetChunk:
        std::memcpy(f->chunk, &f->gain, sizeof f->gain);
        *static_cast<void**>(ptr) = f->chunk;
        return sizeof f->chunk;
    case vst2::effSetChunk:
        // "chunk": the state is read back but not applied.
        if (f->fault != "chunk") std::memcpy(&f->gain, ptr, sizeof f->gain);
        return 1;
    default: return 0;
    }
}

void VST2_CALL set_param(vst2::AEffect* e, std::int32_t index, float v) {
    if (index == 0) self(e)->gain = v;
}

float VST2_CALL get_param(vst2::AEffect* e, std::int32_t index) {
    return index == 0 ? self(e)->gain : 0.0f;
}

} // namespace

extern "C" __attribute__((visibility("default"))) vst2::AEffect*
VSTPluginMain(vst2::HostCallback host) {
    if (host == nullptr || host(nullptr, vst2::audioMasterVersion, 0, 0, nullptr, 0.0f) == 0)
        return nullptr;
    auto* f = new Faulty;
    const char* fault = std::getenv("MOXIDEL_FAULT");
    f->fault = fault != nullptr ? fault : "";
    vst2::AEffect& e = f->effect;
    e.magic = vst2::Magic;
    e.dispatcher = &dispatch;
    e.process = &run;
    e.processReplacing = &run;
    e.setParameter = &set_param;
    e.getParameter = &get_param;
    e.numPrograms = 1;
    e.numParams = 1;
    e.numInputs = 2;
    e.numOutputs = 2;
    e.flags = vst2::effFlagsCanReplacing;
    e.object = f;
    return &e;
}
