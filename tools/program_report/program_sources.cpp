/*
 * Builds the three measuring sources, the demo phrase folded to mono, the phrase as it is, and a
 * single click, each extended with zero samples to the requested length so a program's tail has
 * room to ring out.
 */
#include "program_report/program_sources.h"

#include "render/demo_phrase.h"

#include <algorithm>

namespace programs {

namespace {

void pad(Stereo& s, double rate, double seconds) {
    // Padding never shortens: a phrase longer than seconds × rate keeps its full length, and 10 s
    // at 44100 Hz asks for 441000 frames.
    const auto n = std::max(s.size(), static_cast<std::size_t>(seconds * rate));
    s.left.resize(n, 0.0f);
    s.right.resize(n, 0.0f);
}

} // namespace

Source centred_phrase(double rate, double seconds) {
    const auto phrase = offline::make_demo_phrase(rate);
    Source s{"centred phrase", {}};
    s.audio.left.resize(phrase[0].size());
    for (std::size_t i = 0; i < phrase[0].size(); ++i)
        s.audio.left[i] = 0.5f * (phrase[0][i] + phrase[1][i]);
    s.audio.right = s.audio.left;
    pad(s.audio, rate, seconds);
    return s;
}

Source wide_phrase(double rate, double seconds) {
    const auto phrase = offline::make_demo_phrase(rate);
    Source s{"wide phrase", {phrase[0], phrase[1]}};
    pad(s.audio, rate, seconds);
    return s;
}

Source centred_click(double rate, double seconds) {
    Source s{"centred click", {}};
    // Padding first gives the empty audio its length, so the click can then be set at frame 0.
    pad(s.audio, rate, seconds);
    s.audio.left[0] = s.audio.right[0] = 0.5f;
    return s;
}

} // namespace programs
