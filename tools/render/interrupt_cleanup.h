#pragma once

#include <signal.h>

namespace offline {

// Removes the files a tool is still writing when it is interrupted (SIGINT, SIGTERM, SIGHUP),
// then lets the signal end the process as it would have: a render stopped with Ctrl-C leaves
// no hidden temporary behind. A SIGKILL cannot be caught; its leftover stays.

// Installs the handlers; the tool's main thread calls it once, before writing anything.
void install_interrupt_cleanup();

// A file to remove if the process is interrupted before forget_on_interrupt(). Called by the
// thread that creates the file; no allocation. Answers a slot number, or -1 when every slot is
// taken (the file is then only removed by its writer).
int remove_on_interrupt(const char* path);
// The file is committed or removed by its writer: forget it. Same thread as the call above.
void forget_on_interrupt(int slot);

// Holds the three signals back on the calling thread while it lives, so that creating a file
// and arming its removal happen as one step; a signal that came meanwhile is handled at the
// end of the scope. No allocation.
class InterruptsHeld {
public:
    InterruptsHeld();
    ~InterruptsHeld();
    InterruptsHeld(const InterruptsHeld&) = delete;
    InterruptsHeld& operator=(const InterruptsHeld&) = delete;

private:
    sigset_t saved_;
};

} // namespace offline
