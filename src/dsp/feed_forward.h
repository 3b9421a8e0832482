#pragma once

#include "dsp/float4.h"

// The input side of a recursive filter, which waits on no output: computed ahead in lanes, the
// recursion proper is left with only its feedback terms from sample to sample. Each lane does
// the scalar form's operations in the scalar form's order, so the bits are the same.

// f[i] = (c0 x[i] + c1 x[i-1]) + add, for i in 0..n, with x[-1] = h1.
inline void feed_forward(const float* x, int n, float c0, float c1, float add, float h1, float* f) {
    if (n <= 0) return;
    f[0] = (c0 * x[0] + c1 * h1) + add;
    int i = 1;
    for (; i + 4 <= n; i += 4)
        store4(f + i, (c0 * load4(x + i) + c1 * load4(x + i - 1)) + add);
    for (; i < n; ++i)
        f[i] = (c0 * x[i] + c1 * x[i - 1]) + add;
}

// f[i] = (c0 x[i] + c1 x[i-1]) + c2 x[i-2], for i in 0..n, with x[-1] = h1 and x[-2] = h2.
inline void feed_forward(const float* x, int n, float c0, float c1, float c2, float h1, float h2,
                         float* f) {
    auto one = [&](int i, float x0, float x1, float x2) { f[i] = (c0 * x0 + c1 * x1) + c2 * x2; };
    if (n > 0) one(0, x[0], h1, h2);
    if (n > 1) one(1, x[1], x[0], h1);
    int i = 2;
    for (; i + 4 <= n; i += 4)
        store4(f + i, (c0 * load4(x + i) + c1 * load4(x + i - 1)) + c2 * load4(x + i - 2));
    for (; i < n; ++i)
        one(i, x[i], x[i - 1], x[i - 2]);
}
