#include "host/vst2_win_editor.h"

#include "framework/gui_interface.h"
#include "framework/host_gui_interface.h"
#include "gui/window_interface.h"

namespace zevu {

Vst2WinEditor::Vst2WinEditor(Vst2Plugin* plugin, GuiInterface* gui) : plugin_(plugin), gui_(gui) {}

std::intptr_t Vst2WinEditor::get_rect(vst2::ERect** rect) {
    if (rect == nullptr) return 0;
    try {
        int w = 0, h = 0;
        HostGuiInterface* host = gui_->get_host_gui();
        if (host != nullptr && host->get_num_property("can_resize_window") != 0.0)
            gui_->get_open_size(w, h);
        else
            gui_->get_size(w, h);
        rect_ = {0, 0, static_cast<std::int16_t>(h), static_cast<std::int16_t>(w)};
        *rect = &rect_;
        return 1;
    } catch (...) {
        *rect = nullptr;
        return 0;
    }
}

std::intptr_t Vst2WinEditor::open(void* parent) {
    try {
        if (gui_->open(parent) == 0) return 1;
    } catch (...) {
    }
    // A GUI that failed half-way may hold a window in the host's frame: the host will not
    // close what it was told never opened.
    close();
    return 0;
}

void Vst2WinEditor::close() {
    try {
        gui_->close();
    } catch (...) {
    }
}

void Vst2WinEditor::idle() {
    if (update_flag_.exchange(false, std::memory_order_acquire)) update();
    // Where the system has no event loop for the window (X11), its events and timers run here.
    try {
        if (diviva::WindowInterface* window = gui_->get_window()) window->pump_events();
    } catch (...) {
    }
}

void Vst2WinEditor::update() {
    const double tempo = pending_tempo_.exchange(0.0, std::memory_order_relaxed);
    if (tempo > 0.0) gui_->tempo_changed(static_cast<float>(tempo));
}

} // namespace zevu
