// The feedback matrix's passes eight samples at a time, built for AVX2 (without fused
// multiply-adds: every product and sum rounds as in the narrower loops).
#include "dsp/wide_unit.h"

using Float8 = float __attribute__((vector_size(32)));

namespace {

[[gnu::always_inline]] inline Float8 load(const float* p, Float8) {
    Float8 v;
    __builtin_memcpy(&v, p, sizeof v);
    return v;
}
[[gnu::always_inline]] inline void store(float* p, Float8 v) {
    __builtin_memcpy(p, &v, sizeof v);
}

} // namespace

#include "dsp/matrix_lanes.h"

int matrix_write_wide(const MatrixWrite& a, int len) {
    if (wide_unit() < 256) return 0;
    int j = 0;
    matrix_lanes::write<Float8, 8>(a, j, len);
    return j;
}

int matrix_output_wide(const MatrixOutput& a, int len) {
    if (wide_unit() < 256) return 0;
    int j = 0;
    matrix_lanes::output<Float8, 8>(a, j, len);
    return j;
}
