#include "sys/fpu_precision.h"

#include <float.h>

namespace sys {

// 32-bit Windows computes on the x87 unit, whose precision a host may have lowered; 64-bit
// Windows computes on SSE and has no precision control to set.
#if defined(__i386__)
ScopedFpuPrecision::ScopedFpuPrecision() {
    saved_ = _controlfp(0, 0) & _MCW_PC;
    _controlfp(_PC_64, _MCW_PC);
}
ScopedFpuPrecision::~ScopedFpuPrecision() {
    _controlfp(saved_, _MCW_PC);
}
#else
ScopedFpuPrecision::ScopedFpuPrecision() = default;
ScopedFpuPrecision::~ScopedFpuPrecision() = default;
#endif

} // namespace sys
