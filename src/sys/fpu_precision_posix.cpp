#include "sys/fpu_precision.h"

namespace sys {

// The POSIX builds run on x86-64, whose float arithmetic is SSE.
ScopedFpuPrecision::ScopedFpuPrecision() = default;
ScopedFpuPrecision::~ScopedFpuPrecision() = default;

} // namespace sys
