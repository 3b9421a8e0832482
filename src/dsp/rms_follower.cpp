#include "dsp/rms_follower.h"

#include "dsp/float4.h"
#include "dsp/wide_loops.h"

#include <cmath>
#include <numbers>

void RmsFollower::set_sample_rate(float rate) {
    const double K = std::tan(std::numbers::pi / (static_cast<double>(rate) * TimeConstant));
    const double a = 1.0 / (1.0 + 1.0 / K);
    a_ = static_cast<float>(a);
    b_ = static_cast<float>((1.0 - 1.0 / K) * a);
    // Sample n of a piece of length len weighs a (d^(len-1-n) + d^(len-2-n)) with d = -b,
    // the last one a: it enters y once itself and once as the next sample's older half.
    const double d = -static_cast<double>(b_);
    double p = 1.0;
    for (int j = 0; j <= MaxPiece; ++j, p *= d)
        decay_[j] = static_cast<float>(p);
    weight_[MaxPiece - 1] = a_;
    for (int j = 1; j < MaxPiece; ++j)
        weight_[MaxPiece - 1 - j] =
            static_cast<float>(a * (static_cast<double>(decay_[j]) + decay_[j - 1]));
}

namespace {

// Squares far below hearing (the stages' anti-denormal offsets are 1e-20) would be denormal
// numbers, slow on every x86; they count as silence.
inline float square(float x) {
    return std::fabs(x) < 1e-15f ? 0.0f : x * x;
}

} // namespace

float RmsFollower::process(const float* x, int len) {
    if (len <= 0) return std::sqrt(std::fabs(y_));
    // y_n = a (x_n^2 + x_{n-1}^2) - b y_{n-1}, of which only the piece's last value is needed:
    // unrolled it is one weighted sum with no chain from sample to sample. With -b positive
    // and near 1 every term is positive, so the sum is as exact as the recursion.
    const float* w = weight_ + (MaxPiece - len);
    // Eight running sums, sample n + k going to sum k: one wide vector where the processor has
    // it, else two vectors of four lanes.
    float acc[8] = {};
    int n = weighted_squares_wide(x, w, len, acc);
    Float4 lo = load4(acc), hi = load4(acc + 4);
    const Float4 quiet = splat4(1e-15f);
    auto squares = [&](int at) {
        const Float4 v = load4(x + at);
        const Float4 magnitude = vmax(v, -v);
        return magnitude < quiet ? Float4{} : v * v;
    };
    for (; n + 8 <= len; n += 8) {
        lo += squares(n) * load4(w + n);
        hi += squares(n + 4) * load4(w + n + 4);
    }
    store4(acc, lo);
    store4(acc + 4, hi);
    for (; n < len; ++n)
        acc[0] += square(x[n]) * w[n];
    float y = ((acc[0] + acc[1]) + (acc[2] + acc[3])) + ((acc[4] + acc[5]) + (acc[6] + acc[7]));
    y += decay_[len - 1] * last_ax2_ + decay_[len] * y_;
    float last = a_ * square(x[len - 1]);
    // In silence the state decays towards denormal numbers, which are slow to compute; far
    // below any audible level it is zero.
    if (std::fabs(y) < 1e-30f) y = 0.0f;
    if (last < 1e-30f) last = 0.0f;
    last_ax2_ = last;
    y_ = y;
    return std::sqrt(std::fabs(y));
}
