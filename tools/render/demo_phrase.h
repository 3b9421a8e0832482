#pragma once

#include <vector>

namespace offline {

// A short stereo test phrase for hearing the delay without bringing a file: plucked tones at a
// few pitches and clicks, placed at different positions across the stereo field, then about
// a second of digital silence in which only the echoes sound. About 4 s long, peak 0.7, the
// same samples on every call for a given rate.
std::vector<std::vector<float>> make_demo_phrase(double rate);

} // namespace offline
