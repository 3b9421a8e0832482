#pragma once

// The feedback matrix's two passes over a piece, written once for every lane width: one
// sample, four (Float4) or eight (in the file built for wide vector units). Each lane does the
// very arithmetic of the single sample, so the width changes no bit. Everything is inlined
// into each including file, which may be built for its own instruction set: no copy can stand
// in for another's. Overloads of load/store for the lane type are declared before inclusion.

// Everything the write pass needs of the matrix for one piece.
struct MatrixWrite {
    const float *x0, *x1; // the lines' returns (x1 unused with one line)
    float *y0, *y1;       // the lines' inputs
    const float *L, *R;   // the tap sums
    float m[4], d[4];     // feedback gains at block position t0, and their steps
    float w0, dw;         // the tap sums' input gain and its step, while it moves
    float rb, rd;         // the right tap sum's share for line 2 and its step, while blending
    float wb, wd;         // the input gain for the blend, and its step
    float t0;             // the block position of sample 0
    bool line2, input_moves, held, ramp, blending;
};

// Everything the output pass needs for one piece: L and R hold the tap sums and take the output.
struct MatrixOutput {
    const float *x0, *x1;
    float *L, *R;
    float o[4], d[4]; // output gains at t0 and their steps
    float g, dg;      // the tap sums' gain and its step
    float t0;
    bool line2, ramping;
};

namespace matrix_lanes {

// Runs body(j, t) from sample j on, W samples at a time while they last; t holds the block
// positions of the W samples. Positions are small whole numbers: stepping them is exact.
template <class F, int W, class Body>
[[gnu::always_inline]] inline void for_groups(int& j, int len, float t0, Body&& body) {
    F t;
    if constexpr (W == 1)
        t = t0 + static_cast<float>(j);
    else
        for (int k = 0; k < W; ++k)
            t[k] = t0 + static_cast<float>(j + k);
    for (; j + W <= len; j += W, t += static_cast<float>(W))
        body(j, t);
}

template <class F, int W>
[[gnu::always_inline]] inline void write(const MatrixWrite& a, int& j, int len) {
    const float *x0 = a.x0, *x1 = a.x1, *L = a.L, *R = a.R;
    float *y0 = a.y0, *y1 = a.y1;
    const float m0 = a.m[0], m1 = a.m[1], m2 = a.m[2], m3 = a.m[3];
    const float d0 = a.d[0], d1 = a.d[1], d2 = a.d[2], d3 = a.d[3];
    const float w0 = a.w0, dw = a.dw;
    auto at = [](const float* p, int i) { return load(p + i, F{}); };
    auto run = [&](auto&& body) { for_groups<F, W>(j, len, a.t0, body); };
    if (!a.line2) {
        if (a.input_moves)
            run([&](int i, F t) {
                store(y0 + i, (m0 + d0 * t) * at(x0, i) + (w0 + dw * t) * (at(L, i) + at(R, i)));
            });
        else if (a.held)
            run([&](int i, F t) { store(y0 + i, (m0 + d0 * t) * at(x0, i)); });
        else if (!a.ramp)
            run([&](int i, F) { store(y0 + i, m0 * at(x0, i) + at(L, i) + at(R, i)); });
        else
            run([&](int i, F t) {
                store(y0 + i, (m0 + d0 * t) * at(x0, i) + at(L, i) + at(R, i));
            });
        return;
    }
    if (a.held) {
        run([&](int i, F t) {
            const F p = at(x0, i), q = at(x1, i);
            store(y0 + i, (m0 + d0 * t) * p + (m2 + d2 * t) * q);
            store(y1 + i, (m3 + d3 * t) * q + (m1 + d1 * t) * p);
        });
        return;
    }
    if (a.blending || a.input_moves) {
        // The right tap sum moves from line 1 to line 2 with the blend.
        const float rb = a.rb, rd = a.rd, wb = a.wb, wd = a.wd;
        run([&](int i, F t) {
            const F r = rb + rd * t, w = wb + wd * t;
            const F p = at(x0, i), q = at(x1, i), right = at(R, i);
            store(y0 + i,
                  (m0 + d0 * t) * p + (m2 + d2 * t) * q + w * (at(L, i) + (1.0f - r) * right));
            store(y1 + i, (m3 + d3 * t) * q + (m1 + d1 * t) * p + w * r * right);
        });
        return;
    }
    if (!a.ramp) {
        // Gains without a ramp: m + 0 * t is m to the bit.
        run([&](int i, F) {
            const F p = at(x0, i), q = at(x1, i);
            store(y0 + i, m0 * p + m2 * q + at(L, i));
            store(y1 + i, m3 * q + m1 * p + at(R, i));
        });
        return;
    }
    run([&](int i, F t) {
        const F p = at(x0, i), q = at(x1, i);
        store(y0 + i, (m0 + d0 * t) * p + (m2 + d2 * t) * q + at(L, i));
        store(y1 + i, (m3 + d3 * t) * q + (m1 + d1 * t) * p + at(R, i));
    });
}

template <class F, int W>
[[gnu::always_inline]] inline void output(const MatrixOutput& a, int& j, int len) {
    const float *x0 = a.x0, *x1 = a.x1;
    float *L = a.L, *R = a.R;
    const float o0 = a.o[0], o1 = a.o[1], o2 = a.o[2], o3 = a.o[3];
    const float d0 = a.d[0], d1 = a.d[1], d2 = a.d[2], d3 = a.d[3];
    const float g = a.g, dg = a.dg;
    auto at = [](const float* p, int i) { return load(p + i, F{}); };
    auto run = [&](auto&& body) { for_groups<F, W>(j, len, a.t0, body); };
    if (!a.ramping) {
        // Gains without a ramp: g + 0 * t is g to the bit.
        if (!a.line2)
            run([&](int i, F) {
                const F p = at(x0, i);
                store(L + i, g * at(L, i) + o0 * p);
                store(R + i, g * at(R, i) + o1 * p);
            });
        else
            run([&](int i, F) {
                const F p = at(x0, i), q = at(x1, i);
                store(L + i, g * at(L, i) + o0 * p + o2 * q);
                store(R + i, g * at(R, i) + o1 * p + o3 * q);
            });
        return;
    }
    if (!a.line2)
        run([&](int i, F t) {
            const F gj = g + dg * t;
            const F p = at(x0, i);
            store(L + i, gj * at(L, i) + (o0 + d0 * t) * p);
            store(R + i, gj * at(R, i) + (o1 + d1 * t) * p);
        });
    else
        run([&](int i, F t) {
            const F gj = g + dg * t;
            const F p = at(x0, i), q = at(x1, i);
            store(L + i, gj * at(L, i) + (o0 + d0 * t) * p + (o2 + d2 * t) * q);
            store(R + i, gj * at(R, i) + (o1 + d1 * t) * p + (o3 + d3 * t) * q);
        });
}

} // namespace matrix_lanes

// Audio thread, never allocates: the longest run of whole eight-sample groups where the
// processor has AVX2; answers how many samples it did (0 elsewhere).
int matrix_write_wide(const MatrixWrite& a, int len);
int matrix_output_wide(const MatrixOutput& a, int len);
