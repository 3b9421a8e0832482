#pragma once

#include "vst2/vst2_abi.h"

#include <atomic>

namespace zevu {

class GuiInterface;
class Vst2Plugin;

// The VST 2 editor binding: relays the host's editor calls to the GUI and hands it the host
// tempo. The tempo arrives on the audio thread and reaches the GUI at the next idle on the
// window thread, at most once per idle and only the latest value.
class Vst2WinEditor {
public:
    Vst2WinEditor(Vst2Plugin* plugin, GuiInterface* gui);

    // 1 with the GUI's size in *rect; 0 and a null *rect when the GUI fails.
    std::intptr_t get_rect(vst2::ERect** rect);
    // 1 when the GUI opened in the host's window; 0 when it failed, with nothing left open.
    std::intptr_t open(void* parent);
    // Closes the GUI; its failures stay here.
    void close();
    // On the window thread: runs update when one was posted since the last idle, then lets
    // the window handle its queued events and timers.
    void idle();
    // Hands the GUI the pending tempo, if any.
    void update();
    // Asks the next idle to run update.
    void post_update() { update_flag_.store(true, std::memory_order_release); }
    // From the audio thread: the tempo the GUI gets at the next idle.
    void set_tempo(double tempo) {
        pending_tempo_.store(tempo, std::memory_order_relaxed);
        post_update();
    }

private:
    Vst2Plugin* plugin_;
    GuiInterface* gui_;
    vst2::ERect rect_{};
    std::atomic<bool> update_flag_{false};
    std::atomic<double> pending_tempo_{0.0};
};

} // namespace zevu
