#pragma once

namespace sys {

// A monotonic millisecond clock, in seconds: the Windows multimedia timer there, a monotonic
// clock elsewhere.
double clock_seconds();

} // namespace sys
