/*
 * Reads and writes the shared mouse-mode flag in the persistent store, keeping an atomic copy that
 * answers whenever the store cannot be opened.
 */
#include "editor/persistent_mouse_setting.h"

#include "gui/control_interface.h"
#include "sys/persistent_key_list.h"

#include <stdexcept>
#include <string>

namespace zevu {

int PersistentMouseSetting::get() {
    try {
        sys::PersistentKeyList store(KeyPath, true);
        std::string text;
        // Only the texts "0" and "1" are accepted; any other text, or a failed read, is
        // overwritten with the cached mode.
        if (store.read_value(ValueName, text) == 0 && (text == "0" || text == "1")) {
            value_.store(text == "1" ? 1 : 0, std::memory_order_relaxed);
        } else {
            // Absent, or something this program never writes: the current mode goes back.
            store.write_value(ValueName, get_cached() == 1 ? "1" : "0");
        }
    } catch (const std::runtime_error&) {
        // No store: the mode stays as it was.
    }
    return get_cached();
}

int PersistentMouseSetting::set(int value) {
    if (value != 0 && value != 1) return -1;
    try {
        sys::PersistentKeyList store(KeyPath, true);
        if (store.write_value(ValueName, value == 1 ? "1" : "0") != 0) return -1;
    } catch (const std::runtime_error&) {
        return -1;
    }
    // The cache changes only after the store has accepted the write.
    value_.store(value, std::memory_order_relaxed);
    return 0;
}

void PersistentMouseSetting::install() {
    // From here on every drag start calls get(), so each drag reads the store again.
    diviva::ControlInterface::set_mouse_mode_source(&PersistentMouseSetting::is_compatible);
}

} // namespace zevu
