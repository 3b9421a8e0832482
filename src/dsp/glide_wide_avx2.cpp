// Gliding reads eight samples at a time, built for AVX2 (without fused multiply-adds: every
// product and sum rounds as in the four-lane loops). The tap's transposition of each lane's two
// frames works within 128-bit halves, so frames j..j+3 go through the lower half and j+4..j+7
// through the upper one.
#include "dsp/glide_wide.h"

#include <immintrin.h>

namespace {

bool has_avx2() {
    static const bool avx2 = __builtin_cpu_supports("avx2");
    return avx2;
}

// The later sample's weight from the fixed-point fractions. The fraction is unsigned: its two
// 16-bit halves convert exactly, and their sum is rounded once, as the scalar conversion
// rounds it.
inline __m256 weight(__m256i frac) {
    const __m256 low = _mm256_cvtepi32_ps(_mm256_and_si256(frac, _mm256_set1_epi32(0xffff)));
    const __m256 high = _mm256_cvtepi32_ps(_mm256_srli_epi32(frac, 16));
    return _mm256_mul_ps(_mm256_add_ps(low, _mm256_mul_ps(high, _mm256_set1_ps(65536.0f))),
                         _mm256_set1_ps(static_cast<float>(1.0 / 4294967296.0)));
}

// The fractions of eight samples from pos on; they step on their own in lanes, since no carry
// from above reaches the low 32 bits.
inline __m256i fractions(std::int64_t pos, std::int64_t step) {
    const auto s = static_cast<std::uint32_t>(step), p0 = static_cast<std::uint32_t>(pos);
    return _mm256_add_epi32(_mm256_set1_epi32(static_cast<int>(p0)),
                            _mm256_mullo_epi32(_mm256_set1_epi32(static_cast<int>(s)),
                                               _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7)));
}

// What the fractions move in eight samples.
inline __m256i fractions_step(std::int64_t step) {
    return _mm256_set1_epi32(static_cast<int>(8u * static_cast<std::uint32_t>(step)));
}

template <bool First, bool Steady> int mix(const TapGlideMix& m, int len) {
    const float* ring = m.ring;
    const __m256 ll = _mm256_set1_ps(m.gain[0]), lr = _mm256_set1_ps(m.gain[1]);
    const __m256 rl = _mm256_set1_ps(m.gain[2]), rr = _mm256_set1_ps(m.gain[3]);
    const __m256 dll = _mm256_set1_ps(m.increment[0]), dlr = _mm256_set1_ps(m.increment[1]);
    const __m256 drl = _mm256_set1_ps(m.increment[2]), drr = _mm256_set1_ps(m.increment[3]);
    // Block positions are small whole numbers: stepping them by eight is exact.
    __m256 t = _mm256_add_ps(_mm256_set1_ps(m.k), _mm256_setr_ps(0, 1, 2, 3, 4, 5, 6, 7));
    const __m256 eight = _mm256_set1_ps(8.0f);
    __m256i frac = fractions(m.pos, m.step);
    const __m256i frac_step = fractions_step(m.step);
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
        const __m256 w = weight(frac);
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
    if (!has_avx2()) return 0;
    if (m.first) return m.steady ? mix<true, true>(m, len) : mix<true, false>(m, len);
    return m.steady ? mix<false, true>(m, len) : mix<false, false>(m, len);
}

int line_glide_wide(const float* ring, unsigned mask, std::int64_t pos, std::int64_t step,
                    float* out, int len) {
    if (!has_avx2()) return 0;
    __m256i frac = fractions(pos, step);
    const __m256i frac_step = fractions_step(step);
    // Each lane's two samples in one load: lanes k and k + 4 share a 128-bit register, so that
    // the in-half shuffles below put samples j..j+3 in the lower half and j+4..j+7 in the upper.
    auto pair = [&](int lane) {
        const unsigned i = static_cast<unsigned>((pos + step * lane) >> 32) & mask;
        return _mm_castpd_ps(_mm_load_sd(reinterpret_cast<const double*>(ring + i)));
    };
    auto two = [&](int lo, int hi) {
        return _mm256_insertf128_ps(_mm256_castps128_ps256(_mm_movelh_ps(pair(lo), pair(lo + 1))),
                                    _mm_movelh_ps(pair(hi), pair(hi + 1)), 1);
    };
    int j = 0;
    for (; j + 8 <= len; j += 8) {
        const __m256 p01 = two(0, 4), p23 = two(2, 6);
        pos += 8 * step;
        const __m256 a = _mm256_shuffle_ps(p01, p23, _MM_SHUFFLE(2, 0, 2, 0));
        const __m256 b = _mm256_shuffle_ps(p01, p23, _MM_SHUFFLE(3, 1, 3, 1));
        const __m256 w = weight(frac);
        frac = _mm256_add_epi32(frac, frac_step);
        _mm256_storeu_ps(out + j, _mm256_add_ps(a, _mm256_mul_ps(w, _mm256_sub_ps(b, a))));
    }
    return j;
}
