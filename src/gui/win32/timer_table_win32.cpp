#include "gui/win32/timer_table_win32.h"

#include "gui/window_interface.h"
#include "sys/clock.h"

#include <algorithm>

namespace diviva {

std::vector<TimerTableWin32::Record>& TimerTableWin32::records() {
    // Static storage of this module: a second copy of the library keeps a table of its own.
    static std::vector<Record> table;
    return table;
}

bool TimerTableWin32::start(WindowInterface& window, int id, unsigned ms) {
    std::vector<Record>& table = records();
    table.reserve(table.size() + 1);
    const UINT_PTR system_id = SetTimer(nullptr, 0, ms, &TimerTableWin32::timer_proc);
    if (system_id == 0) return false;
    table.push_back({system_id, id, &window});
    return true;
}

bool TimerTableWin32::stop(WindowInterface& window, int id) {
    std::vector<Record>& table = records();
    const auto it = std::find_if(table.begin(), table.end(), [&](const Record& r) {
        return r.window == &window && r.id == id;
    });
    if (it == table.end()) return false;
    const UINT_PTR system_id = it->system_id;
    table.erase(it);
    KillTimer(nullptr, system_id);
    return true;
}

void TimerTableWin32::stop_all(WindowInterface& window) {
    std::vector<Record>& table = records();
    for (const Record& r : table)
        if (r.window == &window) {
            // Every system timer goes, whether or not the window still lists its id: one left
            // running would tick for nobody for the rest of the process.
            window.remove_timer(r.id);
            KillTimer(nullptr, r.system_id);
        }
    std::erase_if(table, [&](const Record& r) { return r.window == &window; });
}

void TimerTableWin32::tick(UINT_PTR system_id) {
    const std::vector<Record>& table = records();
    const auto it = std::find_if(table.begin(), table.end(),
                                 [&](const Record& r) { return r.system_id == system_id; });
    if (it == table.end()) return;
    // Copied out: the handler may start or stop timers, which moves the table.
    const int id = it->id;
    WindowInterface* window = it->window;
    if (window->find_timer(id) == nullptr) return;
    window->deliver_timer(id, sys::clock_seconds());
}

UINT_PTR TimerTableWin32::find_system_id(const WindowInterface& window, int id) {
    for (const Record& r : records())
        if (r.window == &window && r.id == id) return r.system_id;
    return 0;
}

void CALLBACK TimerTableWin32::timer_proc(HWND, UINT, UINT_PTR system_id, DWORD) {
    tick(system_id);
}

} // namespace diviva
