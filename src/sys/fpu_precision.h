#pragma once

namespace sys {

// Holds the x87 precision control at a 64-bit mantissa while it lives and restores the
// previous precision bits after, so x87 arithmetic does not depend on what the host left in
// the control word. Where arithmetic runs on SSE it does nothing.
class ScopedFpuPrecision {
public:
    ScopedFpuPrecision();
    ~ScopedFpuPrecision();
    ScopedFpuPrecision(const ScopedFpuPrecision&) = delete;
    ScopedFpuPrecision& operator=(const ScopedFpuPrecision&) = delete;

private:
    [[maybe_unused]] unsigned saved_ = 0; // only the x87 builds keep it
};

} // namespace sys
