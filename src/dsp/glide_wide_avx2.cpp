// A tap's mix and a delay line's gliding read eight samples at a time, built for AVX2 (without
// fused multiply-adds: every product and sum rounds as in the four-lane loops).
#include "dsp/glide_wide.h"

#include "dsp/control_block.h"
#include "dsp/wide_unit.h"

#include <cstddef>
#include <cstring>
#include <immintrin.h>

namespace {

bool has_avx2() {
    return wide_unit() >= 256;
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

// A moving read position, eight lanes at a time. The 64-bit positions move in vector lanes (a
// 32-bit build has no 64-bit registers); the indices are their upper halves, set out in memory
// for the loads to take; the fractions, the lower halves, step in lanes of their own, since no
// carry from above reaches them.
class Cursor8 {
public:
    Cursor8(std::int64_t pos, std::int64_t step, unsigned mask)
        : lo_(_mm256_setr_epi64x(pos, pos + step, pos + 2 * step, pos + 3 * step)),
          hi_(_mm256_add_epi64(lo_, _mm256_set1_epi64x(4 * step))),
          step_(_mm256_set1_epi64x(8 * step)), mask_(_mm256_set1_epi32(static_cast<int>(mask))) {
        const auto s = static_cast<std::uint32_t>(step), p0 = static_cast<std::uint32_t>(pos);
        frac_ = _mm256_add_epi32(_mm256_set1_epi32(static_cast<int>(p0)),
                                 _mm256_mullo_epi32(_mm256_set1_epi32(static_cast<int>(s)),
                                                    _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7)));
        frac_step_ = _mm256_set1_epi32(static_cast<int>(8u * s));
    }
    // The eight lanes' earlier ring samples, in lane order.
    void indices(unsigned (&out)[8]) const {
        // Upper halves of 0 1 4 5 | 2 3 6 7, put back in order.
        const __m256i upper = _mm256_castps_si256(
            _mm256_shuffle_ps(_mm256_castsi256_ps(lo_), _mm256_castsi256_ps(hi_), 0xdd));
        const __m256i ordered =
            _mm256_permutevar8x32_epi32(upper, _mm256_setr_epi32(0, 1, 4, 5, 2, 3, 6, 7));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), _mm256_and_si256(ordered, mask_));
    }
    __m256 weight() const { return ::weight(frac_); }
    void next() {
        lo_ = _mm256_add_epi64(lo_, step_);
        hi_ = _mm256_add_epi64(hi_, step_);
        frac_ = _mm256_add_epi32(frac_, frac_step_);
    }

private:
    __m256i lo_, hi_, step_, mask_;
    __m256i frac_, frac_step_;
};

// Eight frames' left and right from four registers of two frames each (L0 R0 L1 R1), lanes k
// and k + 4 sharing one: the four-lane transposition works within 128-bit halves, so frames
// 0..3 come out in the lower half and 4..7 in the upper one.
inline void columns(__m256 r0, __m256 r1, __m256 r2, __m256 r3, __m256& l0, __m256& rt0, __m256& l1,
                    __m256& rt1) {
    const __m256 a = _mm256_unpacklo_ps(r0, r1), b = _mm256_unpacklo_ps(r2, r3);
    const __m256 c = _mm256_unpackhi_ps(r0, r1), d = _mm256_unpackhi_ps(r2, r3);
    l0 = _mm256_shuffle_ps(a, b, _MM_SHUFFLE(1, 0, 1, 0));
    rt0 = _mm256_shuffle_ps(a, b, _MM_SHUFFLE(3, 2, 3, 2));
    l1 = _mm256_shuffle_ps(c, d, _MM_SHUFFLE(1, 0, 1, 0));
    rt1 = _mm256_shuffle_ps(c, d, _MM_SHUFFLE(3, 2, 3, 2));
}

// Eight consecutive interleaved frames split into left and right.
inline void frames8(const float* p, __m256& l, __m256& r) {
    const __m256 a = _mm256_loadu_ps(p), b = _mm256_loadu_ps(p + 8);
    // Within halves: frames 0 1 4 5 | 2 3 6 7; the 64-bit pairs put back in order.
    const auto order = [](__m256 v) {
        return _mm256_castpd_ps(_mm256_permute4x64_pd(_mm256_castps_pd(v), 0xd8));
    };
    l = order(_mm256_shuffle_ps(a, b, _MM_SHUFFLE(2, 0, 2, 0)));
    r = order(_mm256_shuffle_ps(a, b, _MM_SHUFFLE(3, 1, 3, 1)));
}

inline void put(float* p, __m256 v, bool first) {
    _mm256_storeu_ps(p, first ? v : _mm256_add_ps(_mm256_loadu_ps(p), v));
}

// The tap's gains and sums, as the four-lane emit does them; read(inL, inR) gives the next
// eight frames.
template <bool First, bool Steady, class Read> int mix(const TapMixTarget& m, int len, Read read) {
    const __m256 ll = _mm256_set1_ps(m.gain[0]), lr = _mm256_set1_ps(m.gain[1]);
    const __m256 rl = _mm256_set1_ps(m.gain[2]), rr = _mm256_set1_ps(m.gain[3]);
    const __m256 dll = _mm256_set1_ps(m.increment[0]), dlr = _mm256_set1_ps(m.increment[1]);
    const __m256 drl = _mm256_set1_ps(m.increment[2]), drr = _mm256_set1_ps(m.increment[3]);
    // Block positions are small whole numbers: stepping them by eight is exact.
    __m256 t = _mm256_add_ps(_mm256_set1_ps(m.k), _mm256_setr_ps(0, 1, 2, 3, 4, 5, 6, 7));
    int j = 0;
    for (; j + 8 <= len; j += 8) {
        __m256 inL, inR;
        read(inL, inR);
        auto gain = [&](__m256 g, __m256 dg) {
            return Steady ? g : _mm256_add_ps(g, _mm256_mul_ps(dg, t));
        };
        put(m.left + j,
            _mm256_add_ps(_mm256_mul_ps(gain(ll, dll), inL), _mm256_mul_ps(gain(rl, drl), inR)),
            First);
        put(m.right + j,
            _mm256_add_ps(_mm256_mul_ps(gain(lr, dlr), inL), _mm256_mul_ps(gain(rr, drr), inR)),
            First);
        t = _mm256_add_ps(t, _mm256_set1_ps(8.0f));
    }
    return j;
}

template <class Read> int mix_any(const TapMixTarget& m, int len, Read read) {
    if (m.first) return m.steady ? mix<true, true>(m, len, read) : mix<true, false>(m, len, read);
    return m.steady ? mix<false, true>(m, len, read) : mix<false, false>(m, len, read);
}

} // namespace

int tap_glide_wide(const TapMixTarget& m, const float* ring, unsigned mask, std::int64_t pos,
                   std::int64_t step, int len) {
    if (!has_avx2()) return 0;
    Cursor8 q(pos, step, mask);
    return mix_any(m, len, [&](__m256& inL, __m256& inR) {
        unsigned at[8];
        q.indices(at);
        auto row = [&](int lane) { return _mm_loadu_ps(ring + 2 * std::size_t{at[lane]}); };
        auto two = [&](int lane) {
            return _mm256_insertf128_ps(_mm256_castps128_ps256(row(lane)), row(lane + 4), 1);
        };
        __m256 l0, rt0, l1, rt1;
        columns(two(0), two(1), two(2), two(3), l0, rt0, l1, rt1);
        const __m256 w = q.weight();
        q.next();
        inL = _mm256_add_ps(l0, _mm256_mul_ps(w, _mm256_sub_ps(l1, l0)));
        inR = _mm256_add_ps(rt0, _mm256_mul_ps(w, _mm256_sub_ps(rt1, rt0)));
    });
}

int tap_steady_wide(const TapMixTarget& m, const float* src, int len) {
    if (!has_avx2()) return 0;
    return mix_any(m, len, [&](__m256& inL, __m256& inR) {
        frames8(src, inL, inR);
        src += 16;
    });
}

int tap_fade_wide(const float* old_src, const float* new_src, const float (&from)[4],
                  const float (&to)[4], float k, float* left, float* right, bool first, int len) {
    if (!has_avx2()) return 0;
    const __m256 c0 = _mm256_set1_ps(from[0]), c1 = _mm256_set1_ps(from[1]);
    const __m256 c2 = _mm256_set1_ps(from[2]), c3 = _mm256_set1_ps(from[3]);
    const __m256 t0 = _mm256_set1_ps(to[0]), t1 = _mm256_set1_ps(to[1]);
    const __m256 t2 = _mm256_set1_ps(to[2]), t3 = _mm256_set1_ps(to[3]);
    const __m256 one = _mm256_set1_ps(1.0f), per = _mm256_set1_ps(1.0f / ControlBlock);
    __m256 t = _mm256_add_ps(_mm256_set1_ps(k), _mm256_setr_ps(0, 1, 2, 3, 4, 5, 6, 7));
    int j = 0;
    for (; j + 8 <= len; j += 8) {
        __m256 oL, oR, nL, nR;
        frames8(old_src + 2 * j, oL, oR);
        frames8(new_src + 2 * j, nL, nR);
        const __m256 f = _mm256_mul_ps(t, per), g = _mm256_sub_ps(one, f);
        auto mixed = [&](__m256 a, __m256 b, __m256 c, __m256 d) {
            return _mm256_add_ps(
                _mm256_mul_ps(g, _mm256_add_ps(_mm256_mul_ps(a, oL), _mm256_mul_ps(b, oR))),
                _mm256_mul_ps(f, _mm256_add_ps(_mm256_mul_ps(c, nL), _mm256_mul_ps(d, nR))));
        };
        put(left + j, mixed(c0, c2, t0, t2), first);
        put(right + j, mixed(c1, c3, t1, t3), first);
        t = _mm256_add_ps(t, _mm256_set1_ps(8.0f));
    }
    return j;
}

int line_glide_wide(const float* ring, unsigned mask, std::int64_t pos, std::int64_t step,
                    float* out, int len) {
    if (!has_avx2()) return 0;
    Cursor8 q(pos, step, mask);
    unsigned at[8];
    // Each lane's two samples in one load: lanes k and k + 4 share a 128-bit register, so that
    // the in-half shuffles below put samples j..j+3 in the lower half and j+4..j+7 in the upper.
    auto pair = [&](int lane) {
        // Two floats at any float's alignment: copied, which compiles to one 8-byte load.
        double two_samples;
        std::memcpy(&two_samples, ring + at[lane], sizeof two_samples);
        return _mm_castpd_ps(_mm_set_sd(two_samples));
    };
    auto two = [&](int lane) {
        return _mm256_insertf128_ps(
            _mm256_castps128_ps256(_mm_movelh_ps(pair(lane), pair(lane + 1))),
            _mm_movelh_ps(pair(lane + 4), pair(lane + 5)), 1);
    };
    int j = 0;
    for (; j + 8 <= len; j += 8) {
        q.indices(at);
        const __m256 p01 = two(0), p23 = two(2);
        const __m256 a = _mm256_shuffle_ps(p01, p23, _MM_SHUFFLE(2, 0, 2, 0));
        const __m256 b = _mm256_shuffle_ps(p01, p23, _MM_SHUFFLE(3, 1, 3, 1));
        const __m256 w = q.weight();
        q.next();
        _mm256_storeu_ps(out + j, _mm256_add_ps(a, _mm256_mul_ps(w, _mm256_sub_ps(b, a))));
    }
    return j;
}
