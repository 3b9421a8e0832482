/*
 * Hosts a VST 2 plug-in loaded from a shared library as a RenderTarget. It finds the entry point,
 * starts the effect, and turns each target call into a dispatcher opcode or a direct call on the
 * AEffect. The host callback answers only version and time queries. The time info it returns
 * carries the rate from set_sample_rate and is offered only once set_tempo has been called. open
 * must succeed before any call that reaches the effect.
 */
#include "render/vst2_target.h"

#include <cstring>

namespace offline {

namespace {
// Set only while an entry call is in progress, because the plug-in may call back before
// effect_->user points at its host.
Vst2Target* opening = nullptr;
} // namespace

Vst2Target::~Vst2Target() {
    // A failed open leaves effect_ null, so only an opened effect is closed.
    if (effect_ != nullptr) dispatch(vst2::effClose);
}

bool Vst2Target::open(const std::string& library, std::string& error) {
    if (!library_.load(library, error)) return false;
    testhost::EntryProc entry = library_.entry("VSTPluginMain");
    // The two entry names are tried in this order.
    if (entry == nullptr) entry = library_.entry("main");
    if (entry == nullptr) {
        error = library + " has no VST 2 entry";
        return false;
    }
    opening = this;
    effect_ = entry(&Vst2Target::callback);
    opening = nullptr;
    // A null effect or a wrong magic counts as a failed start, and effect_ is cleared so the
    // destructor sends nothing.
    if (effect_ == nullptr || effect_->magic != vst2::Magic) {
        effect_ = nullptr;
        error = library + " did not start";
        return false;
    }
    // Once user is set, later callbacks find this instance even though opening has been cleared.
    effect_->user = this;
    dispatch(vst2::effOpen);
    return true;
}

std::intptr_t VST2_CALL Vst2Target::callback(vst2::AEffect* e, std::int32_t op, std::int32_t,
                                             std::intptr_t, void*, float) {
    Vst2Target* self =
        (e != nullptr && e->user != nullptr) ? static_cast<Vst2Target*>(e->user) : opening;
    switch (op) {
    // Answers the version query with a fixed number.
    case vst2::audioMasterVersion: return 2400;
    case vst2::audioMasterGetTime:
        // Until a tempo is set, 0 tells the plug-in there is no time info; after that it gets a
        // pointer to time_, which lives as long as this target.
        return self != nullptr && self->has_tempo_ ? reinterpret_cast<std::intptr_t>(&self->time_)
                                                   : 0;
    default: return 0; // pins connected, no automation to record
    }
}

std::intptr_t Vst2Target::dispatch(std::int32_t op, std::int32_t index, std::intptr_t value,
                                   void* ptr, float opt) {
    return effect_->dispatcher(effect_, op, index, value, ptr, opt);
}

std::string Vst2Target::param_name(int index) {
    char buf[64] = {};
    // The zeroed buffer makes an effect that writes nothing give an empty name.
    dispatch(vst2::effGetParamName, index, 0, buf);
    return buf;
}

bool Vst2Target::parse_param_text(int index, const std::string& text, float& normalized) {
    std::string copy = text;
    // The dispatcher takes a non-const char*, hence the copy. Zero means the text was refused;
    // otherwise the effect has applied it, and the value is read back.
    if (dispatch(vst2::effString2Parameter, index, 0, copy.data()) == 0) return false;
    normalized = param_normalized(index);
    return true;
}

std::string Vst2Target::param_display_at(int index, float normalized) {
    set_param_normalized(index, normalized);
    return param_display(index);
}

std::string Vst2Target::param_display(int index) {
    char buf[64] = {};
    dispatch(vst2::effGetParamDisplay, index, 0, buf);
    return buf;
}

std::string Vst2Target::param_label(int index) {
    char buf[64] = {};
    dispatch(vst2::effGetParamLabel, index, 0, buf);
    return buf;
}

float Vst2Target::param_normalized(int index) {
    return effect_->getParameter(effect_, index);
}

void Vst2Target::set_param_normalized(int index, float value) {
    effect_->setParameter(effect_, index, value);
}

std::string Vst2Target::program_name(int number) {
    char buf[65] = {};
    dispatch(vst2::effGetProgramNameIndexed, number, 0, buf);
    return buf;
}

void Vst2Target::load_program(int number) {
    // The program number travels in the value argument, not in index.
    dispatch(vst2::effSetProgram, 0, number);
}

void Vst2Target::set_sample_rate(float rate) {
    // The rate is kept in time_ as well, for getTime answers.
    time_.sampleRate = rate;
    dispatch(vst2::effSetSampleRate, 0, 0, nullptr, rate);
}

void Vst2Target::set_tempo(double bpm) {
    has_tempo_ = true;
    time_.tempo = bpm;
    // The flags are replaced, so only the tempo is marked valid.
    time_.flags = vst2::kVstTempoValid;
}

void Vst2Target::start() {
    // Switching off and then on resets the effect's processing state, as hosts do before resuming.
    dispatch(vst2::effMainsChanged, 0, 0);
    dispatch(vst2::effMainsChanged, 0, 1);
}

bool Vst2Target::takes_midi() {
    // The effect answers 1 when it can receive events.
    return dispatch(vst2::effCanDo, 0, 0, const_cast<char*>("receiveVstEvents")) == 1;
}

void Vst2Target::send_midi(const std::uint8_t* bytes) {
    // Value-initialised, so deltaFrames is 0 and the message lands on the first frame of the next
    // block.
    vst2::VstMidiEvent event{};
    event.type = vst2::kVstMidiType;
    event.byteSize = static_cast<std::int32_t>(sizeof(event));
    for (int i = 0; i < 3; ++i)
        event.midiData[i] = static_cast<char>(bytes[i]);
    vst2::VstEvents list{};
    list.numEvents = 1;
    // The list holds one pointer to this stack event, which only has to live through the dispatch
    // call.
    list.events[0] = reinterpret_cast<vst2::VstEvent*>(&event);
    dispatch(vst2::effProcessEvents, 0, 0, &list);
}

void Vst2Target::process(float** inputs, float** outputs, int frames) {
    effect_->processReplacing(effect_, inputs, outputs, frames);
}

} // namespace offline
