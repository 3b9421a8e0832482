#pragma once

// Four floats in one register, through the compiler's vector extension: SSE on x86, plain
// scalar code where the target has no vector unit. The audio loops that cannot be vectorised
// automatically (table lookups) are written with it once, for every target.
using Float4 = float __attribute__((vector_size(16)));
using Int4 = int __attribute__((vector_size(16)));
using UInt4 = unsigned __attribute__((vector_size(16)));

inline Float4 splat4(float v) {
    return Float4{v, v, v, v};
}
inline Float4 load4(const float* p) {
    Float4 v;
    __builtin_memcpy(&v, p, sizeof(v));
    return v;
}
inline void store4(float* p, Float4 v) {
    __builtin_memcpy(p, &v, sizeof(v));
}

// The same operations for one float and for four, so a loop body can be written once.
inline float vmin(float a, float b) {
    return a < b ? a : b;
}
inline float vmax(float a, float b) {
    return a > b ? a : b;
}
inline Float4 vmin(Float4 a, Float4 b) {
    return a < b ? a : b;
}
inline Float4 vmax(Float4 a, Float4 b) {
    return a > b ? a : b;
}
