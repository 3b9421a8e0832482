#include "sys/clock.h"

#include <time.h>

namespace sys {

double clock_seconds() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    // Whole milliseconds, as the Windows timer counts.
    const long long ms = static_cast<long long>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
    return static_cast<double>(ms) * 0.001;
}

} // namespace sys
