#pragma once

#include "framework/dsp_interface.h"
#include "presets/bank_manager.h"

#include <cstdint>
#include <string>

namespace offline {

// What the renderer drives: the effect behind the VST 2 interface of the built plug-in, or an
// algorithm directly (the tests' fakes).
class RenderTarget {
public:
    virtual ~RenderTarget() = default;

    virtual int param_count() = 0;
    virtual std::string param_name(int index) = 0;
    // Reads the text with the parameter's own parser and gives the normalized value it comes
    // to; false when the parser refuses the text. May apply it (a plug-in's text entry does).
    virtual bool parse_param_text(int index, const std::string& text, float& normalized) = 0;
    // The text the parameter shows at a normalized value; leaves it at that value.
    virtual std::string param_display_at(int index, float normalized) = 0;
    // The current text and unit as a host shows them, and the normalized value.
    virtual std::string param_display(int index) = 0;
    virtual std::string param_label(int index) = 0;
    virtual float param_normalized(int index) = 0;
    virtual void set_param_normalized(int index, float value) = 0;
    virtual int program_count() = 0;
    virtual std::string program_name(int number) = 0;
    virtual void load_program(int number) = 0;
    virtual void set_sample_rate(float rate) = 0;
    virtual void set_tempo(double bpm) = 0;
    // Resets the effect to start processing.
    virtual void start() = 0;
    virtual void process(float** inputs, float** outputs, int frames) = 0;
    // Whether the target takes MIDI from the host's event stream.
    virtual bool takes_midi() { return false; }
    // One short message before the next process call.
    virtual void send_midi(const std::uint8_t* bytes) { (void)bytes; }
};

// An algorithm driven directly, as the host binding would; programs from a given bank.
class DspTarget : public RenderTarget {
public:
    // Runs the algorithm's two start stages.
    DspTarget(zevu::DspInterface& algo, const zevu::BankManager* programs);

    int param_count() override { return algo_.get_nbr_params(); }
    std::string param_name(int index) override;
    bool parse_param_text(int index, const std::string& text, float& normalized) override;
    std::string param_display_at(int index, float normalized) override;
    std::string param_display(int index) override;
    std::string param_label(int index) override;
    float param_normalized(int index) override { return algo_.use_param(index)->get_normalized(); }
    void set_param_normalized(int index, float value) override;
    int program_count() override {
        return programs_ != nullptr ? programs_->get_nbr_programs() : 0;
    }
    std::string program_name(int number) override;
    void load_program(int number) override;
    void set_sample_rate(float rate) override { algo_.set_sample_rate(rate); }
    void set_tempo(double bpm) override { algo_.set_tempo(static_cast<float>(bpm)); }
    void start() override { algo_.reset(); }
    void process(float** inputs, float** outputs, int frames) override {
        algo_.process_replacing(outputs, inputs, frames, 0);
    }

private:
    zevu::DspInterface& algo_;
    const zevu::BankManager* programs_;
};

} // namespace offline
