// The gliding tap's mix eight frames at a time, built for AVX2 (without fused multiply-adds:
// every product and sum rounds as in the four-lane loop). The four-lane loop's transposition
// of each lane's two frames works within 128-bit halves, so frames j..j+3 go through the lower
// half and j+4..j+7 through the upper one.
#include "dsp/tap_glide_wide.h"

#include <immintrin.h>

namespace {

template <bool First, bool Steady> int mix(const TapGlideMix& m, int len) {
    const float* ring = m.ring;
    const __m256 ll = _mm256_set1_ps(m.gain[0]), lr = _mm256_set1_ps(m.gain[1]);
    const __m256 rl = _mm256_set1_ps(m.gain[2]), rr = _mm256_set1_ps(m.gain[3]);
    const __m256 dll = _mm256_set1_ps(m.increment[0]), dlr = _mm256_set1_ps(m.increment[1]);
    const __m256 drl = _mm256_set1_ps(m.increment[2]), drr = _mm256_set1_ps(m.increment[3]);
    // The fraction is unsigned: its two 16-bit halves convert exactly, and their sum is
    // rounded once, as the scalar conversion rounds it.
    const __m256 scale = _mm256_set1_ps(static_cast<float>(1.0 / 4294967296.0));
    const __m256 k65536 = _mm256_set1_ps(65536.0f);
    const __m256i low16 = _mm256_set1_epi32(0xffff);
    // Block positions are small whole numbers: stepping them by eight is exact.
    __m256 t = _mm256_add_ps(_mm256_set1_ps(m.k), _mm256_setr_ps(0, 1, 2, 3, 4, 5, 6, 7));
    const __m256 eight = _mm256_set1_ps(8.0f);
    // Fractions step on their own in lanes: no carry from above reaches the low 32 bits.
    const auto s = static_cast<std::uint32_t>(m.step), p0 = static_cast<std::uint32_t>(m.pos);
    __m256i frac = _mm256_add_epi32(_mm256_set1_epi32(static_cast<int>(p0)),
                                    _mm256_mullo_epi32(_mm256_set1_epi32(static_cast<int>(s)),
                                                       _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7)));
    const __m256i frac_step = _mm256_set1_epi32(static_cast<int>(8u * s));
    std::int64_t pos = m.pos;
    const std::int64_t step = m.step;
    auto row = [&](int lane) {
        const unsigned i = static_cast<unsigned>((pos + step * lane) >> 32) & m.mask;
        return _mm_loadu_ps(ring + 2 * std::size_t{i});
    };
    int j = 0;
    for (; j + 8 <= len; j += 8) {
        const __m256 r0 = _mm256_insertf128_ps(_mm256_castps128_ps256(row(0)), row(4), 1);
        const __m256 r1 = _mm256_insertf128_ps(_mm256_castps128_ps256(row(1)), row(5), 1);
        const __m256 r2 = _mm256_insertf128_ps(_mm256_castps128_ps256(row(2)), row(6), 1);
        const __m256 r3 = _mm256_insertf128_ps(_mm256_castps128_ps256(row(3)), row(7), 1);
        pos += 8 * step;
        const __m256 a = _mm256_unpacklo_ps(r0, r1), b = _mm256_unpacklo_ps(r2, r3);
        const __m256 c = _mm256_unpackhi_ps(r0, r1), d = _mm256_unpackhi_ps(r2, r3);
        const __m256 l0 = _mm256_shuffle_ps(a, b, _MM_SHUFFLE(1, 0, 1, 0));
        const __m256 rt0 = _mm256_shuffle_ps(a, b, _MM_SHUFFLE(3, 2, 3, 2));
        const __m256 l1 = _mm256_shuffle_ps(c, d, _MM_SHUFFLE(1, 0, 1, 0));
        const __m256 rt1 = _mm256_shuffle_ps(c, d, _MM_SHUFFLE(3, 2, 3, 2));
        const __m256 lowf = _mm256_cvtepi32_ps(_mm256_and_si256(frac, low16));
        const __m256 highf = _mm256_cvtepi32_ps(_mm256_srli_epi32(frac, 16));
        const __m256 w = _mm256_mul_ps(_mm256_add_ps(lowf, _mm256_mul_ps(highf, k65536)), scale);
        frac = _mm256_add_epi32(frac, frac_step);
        const __m256 inL = _mm256_add_ps(l0, _mm256_mul_ps(w, _mm256_sub_ps(l1, l0)));
        const __m256 inR = _mm256_add_ps(rt0, _mm256_mul_ps(w, _mm256_sub_ps(rt1, rt0)));
        auto gain = [&](__m256 g, __m256 dg) {
            return Steady ? g : _mm256_add_ps(g, _mm256_mul_ps(dg, t));
        };
        const __m256 l =
            _mm256_add_ps(_mm256_mul_ps(gain(ll, dll), inL), _mm256_mul_ps(gain(rl, drl), inR));
        const __m256 r =
            _mm256_add_ps(_mm256_mul_ps(gain(lr, dlr), inL), _mm256_mul_ps(gain(rr, drr), inR));
        t = _mm256_add_ps(t, eight);
        float* outL = m.left + j;
        float* outR = m.right + j;
        _mm256_storeu_ps(outL, First ? l : _mm256_add_ps(_mm256_loadu_ps(outL), l));
        _mm256_storeu_ps(outR, First ? r : _mm256_add_ps(_mm256_loadu_ps(outR), r));
    }
    return j;
}

} // namespace

int tap_glide_wide(const TapGlideMix& m, int len) {
    static const bool avx2 = __builtin_cpu_supports("avx2");
    if (!avx2) return 0;
    if (m.first) return m.steady ? mix<true, true>(m, len) : mix<true, false>(m, len);
    return m.steady ? mix<false, true>(m, len) : mix<false, false>(m, len);
}
