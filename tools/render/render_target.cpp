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

bool DspTarget::set_param_text(int index, const std::string& text) {
    zevu::NormalizedParamInterface* p = algo_.use_param(index);
    bool ok = false;
    const double v = p->parse(text.c_str(), ok);
    // A host only ever sends normalized values within 0..1.
    if (ok) p->change_normalized(std::clamp(p->to_normalized(v), 0.0f, 1.0f));
    return ok;
}

void DspTarget::set_param_normalized(int index, float value) {
    algo_.use_param(index)->change_normalized(value);
}

std::string DspTarget::program_name(int number) {
    return programs_->use_program(number).get_name();
}

void DspTarget::load_program(int number) {
    const zevu::ProgramSlot& slot = programs_->use_program(number);
    algo_.load_program(slot);
    algo_.set_program_name(slot.get_name());
}

} // namespace offline
