#pragma once

#include "render/render_target.h"
#include "testhost/plugin_library.h"
#include "vst2/vst2_abi.h"

#include <memory>
#include <string>

namespace offline {

// The built plug-in library, loaded and driven through its exported entry and the VST 2
// interface, with the renderer as its host: outputs connected, and time information carrying
// a tempo once the command line gives one.
class Vst2Target : public RenderTarget {
public:
    ~Vst2Target() override;

    bool open(const std::string& library, std::string& error);

    int param_count() override { return effect_->numParams; }
    std::string param_name(int index) override;
    bool parse_param_text(int index, const std::string& text, float& normalized) override;
    std::string param_display_at(int index, float normalized) override;
    std::string param_display(int index) override;
    std::string param_label(int index) override;
    float param_normalized(int index) override;
    void set_param_normalized(int index, float value) override;
    int program_count() override { return effect_->numPrograms; }
    std::string program_name(int number) override;
    void load_program(int number) override;
    void set_sample_rate(float rate) override;
    void set_tempo(double bpm) override;
    void start() override;
    void process(float** inputs, float** outputs, int frames) override;
    bool takes_midi() override;
    void send_midi(const std::uint8_t* bytes) override;

private:
    static std::intptr_t VST2_CALL callback(vst2::AEffect* e, std::int32_t op, std::int32_t index,
                                            std::intptr_t value, void* ptr, float opt);
    std::intptr_t dispatch(std::int32_t op, std::int32_t index = 0, std::intptr_t value = 0,
                           void* ptr = nullptr, float opt = 0.0f);

    testhost::PluginLibrary library_;
    vst2::AEffect* effect_ = nullptr;
    vst2::VstTimeInfo time_{};
    bool has_tempo_ = false;
};

} // namespace offline
