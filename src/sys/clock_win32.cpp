#include "sys/clock.h"

#include <windows.h>

// mmsystem.h needs the types windows.h declares.
#include <mmsystem.h>

namespace sys {

double clock_seconds() {
    return static_cast<double>(timeGetTime()) * 0.001;
}

} // namespace sys
