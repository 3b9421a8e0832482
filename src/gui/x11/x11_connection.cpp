/*
 * Opens an X display connection, trying up to five times 20 ms apart when it is refused, but
 * returning null at once when neither a name nor DISPLAY is set.
 */
#include "gui/x11/x11_connection.h"

#include <chrono>
#include <cstdlib>
#include <thread>

namespace diviva {

::Display* open_x_connection(const char* name) {
    constexpr int Attempts = 5;
    // No display named anywhere: trying again changes nothing.
    if (name == nullptr && std::getenv("DISPLAY") == nullptr) return nullptr;
    for (int attempt = 0; attempt < Attempts; ++attempt) {
        if (::Display* display = XOpenDisplay(name)) return display;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return nullptr;
}

} // namespace diviva
