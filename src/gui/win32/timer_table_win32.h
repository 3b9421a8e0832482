#pragma once

#include <windows.h>

#include <cstddef>
#include <vector>

namespace diviva {

class WindowInterface;

// The system timers of every window of this library, one table per loaded copy of it: each
// record ties a system timer to a toolkit timer id and the window that asked. The system calls
// one shared procedure, which finds the record and hands the tick to the window.
class TimerTableWin32 {
public:
    struct Record {
        UINT_PTR system_id;
        int id;
        WindowInterface* window;
    };

    // GUI thread; allocates. Starts a system timer of `ms` milliseconds for the window's
    // timer `id`; false when the system refuses, leaving no record.
    static bool start(WindowInterface& window, int id, unsigned ms);
    // GUI thread; no allocation. Stops the window's timer `id`; false when it had none.
    static bool stop(WindowInterface& window, int id);
    // GUI thread; no allocation. Stops every timer of the window and forgets its records.
    static void stop_all(WindowInterface& window);

    // GUI thread; may allocate (the handler's work). What the shared procedure does for a
    // tick of system timer `system_id`: nothing when no record or no handler is left for it.
    static void tick(UINT_PTR system_id);

    // GUI thread; no allocation.
    static const std::vector<Record>& get_records() { return records(); }
    // GUI thread; no allocation. The system id of the window's timer `id`, 0 when none.
    static UINT_PTR find_system_id(const WindowInterface& window, int id);

private:
    static std::vector<Record>& records();
    static void CALLBACK timer_proc(HWND hwnd, UINT message, UINT_PTR system_id, DWORD time);
};

} // namespace diviva
