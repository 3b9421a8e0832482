// Every parameter's text parser, as a host's generic editor or a program text hands it any
// text: a value it accepts is finite, and the text the parameter shows for that value reads
// back to the same text.
#include "fuzz_input.h"
#include "support/algo_rig.h"

#include <cmath>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static testing_support::AlgoRig rig;
    fuzzing::FuzzInput in(data, size);
    const int count = rig.algo->get_nbr_params();
    const int index = in.byte() % count;
    const std::string text = in.text(96);
    zevu::NormalizedParamInterface* p = rig.algo->use_param(index);
    bool ok = false;
    const double v = p->parse(text.c_str(), ok);
    if (!ok) return 0;
    fuzzing::check(std::isfinite(v), "a parsed value is finite");
    const float n = p->to_normalized(v);
    fuzzing::check(std::isfinite(n), "a parsed value has a normalized value");
    const double shown = p->from_normalized(std::fmin(std::fmax(n, 0.0f), 1.0f));
    char display[64] = {}, again[64] = {};
    p->get_display(display, sizeof display, shown);
    bool ok_again = false;
    const double back = p->parse(display, ok_again);
    fuzzing::check(ok_again, "a shown text reads back");
    p->get_display(again, sizeof again, back);
    fuzzing::check(std::strcmp(display, again) == 0, "a shown text reads back the same");
    return 0;
}
