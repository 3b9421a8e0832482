/*
 * Adapts an algorithm reached through zevu::DspInterface to RenderTarget, so the renderer can
 * drive it directly as a host binding would. Each parameter query goes through use_param(index),
 * and each text query copies the algorithm's text into a 128-byte buffer. Programs come from an
 * optional bank. The constructor runs init and then reset_params, so every later call follows both
 * start stages.
 */
#include "render/render_target.h"

#include <algorithm>

namespace offline {

DspTarget::DspTarget(zevu::DspInterface& algo, const zevu::BankManager* programs)
    : algo_(algo), programs_(programs) {
    algo_.init();
    algo_.reset_params();
}

std::string DspTarget::param_name(int index) {
    char buf[128];
    algo_.use_param(index)->get_name(buf, sizeof(buf));
    return buf;
}

bool DspTarget::parse_param_text(int index, const std::string& text, float& normalized) {
    zevu::NormalizedParamInterface* p = algo_.use_param(index);
    bool ok = false;
    // The parser answers in the parameter's own units; to_normalized then maps that value into the
    // 0..1 scale the other calls use.
    const double v = p->parse(text.c_str(), ok);
    if (!ok) return false;
    // A host only ever sends normalized values within 0..1.
    normalized = std::clamp(p->to_normalized(v), 0.0f, 1.0f);
    return true;
}

std::string DspTarget::param_display_at(int index, float normalized) {
    // The parameter stays at this value afterwards; accepted_texts restores the earlier value
    // itself.
    algo_.use_param(index)->change_normalized(normalized);
    return param_display(index);
}

std::string DspTarget::param_display(int index) {
    char buf[128];
    algo_.use_param(index)->get_current_display(buf, sizeof(buf));
    return buf;
}

std::string DspTarget::param_label(int index) {
    char buf[128];
    algo_.use_param(index)->get_label(buf, sizeof(buf));
    return buf;
}

void DspTarget::set_param_normalized(int index, float value) {
    algo_.use_param(index)->change_normalized(value);
}

std::string DspTarget::program_name(int number) {
    return programs_->use_program(number).get_name();
}

void DspTarget::load_program(int number) {
    const zevu::ProgramSlot& slot = programs_->use_program(number);
    // The slot's settings are loaded first, then the algorithm takes the slot's name as its
    // program name.
    algo_.load_program(slot);
    algo_.set_program_name(slot.get_name());
}

} // namespace offline
