// Plain sample loops eight lanes at a time, built for AVX2 (without fused multiply-adds: every
// product and sum rounds as in the four-lane loops).
#include "dsp/wide_loops.h"

#include "dsp/wide_unit.h"

#include <immintrin.h>

namespace {

bool has_avx2() {
    return wide_unit() >= 256;
}

} // namespace

int interleave_finite_wide(const float* l, const float* r, float* dst, int n) {
    if (!has_avx2()) return 0;
    const __m256i exponent = _mm256_set1_epi32(0x7f800000);
    // An exponent of all ones is infinity or NaN: such lanes become +0.
    auto finite = [&](const float* p) {
        const __m256i bits = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
        const __m256i bad = _mm256_cmpeq_epi32(_mm256_and_si256(bits, exponent), exponent);
        return _mm256_castsi256_ps(_mm256_andnot_si256(bad, bits));
    };
    int j = 0;
    for (; j + 8 <= n; j += 8) {
        const __m256 a = finite(l + j), b = finite(r + j);
        // Within halves: frames 0 1 | 4 5 and 2 3 | 6 7; the halves put back in order.
        const __m256 lo = _mm256_unpacklo_ps(a, b), hi = _mm256_unpackhi_ps(a, b);
        _mm256_storeu_ps(dst + 2 * j, _mm256_permute2f128_ps(lo, hi, 0x20));
        _mm256_storeu_ps(dst + 2 * j + 8, _mm256_permute2f128_ps(lo, hi, 0x31));
    }
    return j;
}

int weighted_squares_wide(const float* x, const float* w, int n, float (&sums)[8]) {
    if (!has_avx2()) return 0;
    __m256 acc = _mm256_loadu_ps(sums);
    const __m256 quiet = _mm256_set1_ps(1e-15f);
    const __m256 sign = _mm256_set1_ps(-0.0f);
    int j = 0;
    for (; j + 8 <= n; j += 8) {
        const __m256 v = _mm256_loadu_ps(x + j);
        // Not below the threshold, as the four-lane test has it (NaN stays NaN).
        const __m256 loud = _mm256_cmp_ps(_mm256_andnot_ps(sign, v), quiet, _CMP_NLT_UQ);
        const __m256 sq = _mm256_and_ps(loud, _mm256_mul_ps(v, v));
        acc = _mm256_add_ps(acc, _mm256_mul_ps(sq, _mm256_loadu_ps(w + j)));
    }
    _mm256_storeu_ps(sums, acc);
    return j;
}

int nonfinite_scan_wide(const float* x, int n, unsigned& bad) {
    if (!has_avx2()) return 0;
    const __m256i exponent = _mm256_set1_epi32(0x7f800000), low = _mm256_set1_epi32(0x00800000);
    __m256i lanes = _mm256_setzero_si256();
    int j = 0;
    for (; j + 8 <= n; j += 8) {
        const __m256i bits = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(x + j));
        lanes = _mm256_or_si256(lanes, _mm256_add_epi32(_mm256_and_si256(bits, exponent), low));
    }
    // Any lane's sign bit tells.
    bad |= static_cast<unsigned>(_mm256_movemask_ps(_mm256_castsi256_ps(lanes))) != 0 ? 0x80000000u
                                                                                      : 0u;
    return j;
}

int gain_ramp_wide(float* x, int n, float start, float step) {
    if (!has_avx2()) return 0;
    const __m256 s = _mm256_set1_ps(step), g0 = _mm256_set1_ps(start);
    // Positions are small whole numbers: stepping them by eight is exact.
    __m256 t = _mm256_setr_ps(0, 1, 2, 3, 4, 5, 6, 7);
    int j = 0;
    for (; j + 8 <= n; j += 8, t = _mm256_add_ps(t, _mm256_set1_ps(8.0f)))
        _mm256_storeu_ps(
            x + j, _mm256_mul_ps(_mm256_loadu_ps(x + j), _mm256_add_ps(g0, _mm256_mul_ps(t, s))));
    return j;
}

int silent_groups_wide(const float* l, const float* r, int n) {
    if (!has_avx2()) return 0;
    auto bits = [](const float* p) {
        return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
    };
    int j = 0;
    for (; j + 32 <= n; j += 32) {
        __m256i any = _mm256_or_si256(bits(l + j), bits(r + j));
        for (int k = 8; k < 32; k += 8)
            any = _mm256_or_si256(any, _mm256_or_si256(bits(l + j + k), bits(r + j + k)));
        // Without the signs, nothing may be left.
        if (!_mm256_testz_si256(any, _mm256_set1_epi32(0x7fffffff))) break;
    }
    return j;
}
