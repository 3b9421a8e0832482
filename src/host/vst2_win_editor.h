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

    std::intptr_t get_rect(vst2::ERect** rect);
    std::intptr_t open(void* parent);
    void close();
    void idle();
    void update();
    void post_update() { update_flag_.store(true, std::memory_order_release); }
    void set_tempo(double tempo) {
        pending_tempo_.store(tempo, std::memory_order_relaxed);
        post_update();
    }

private:
    Vst2Plugin* plugin_;
    GuiInterface* gui_;
    void* parent_ = nullptr;
    vst2::ERect rect_{};
    std::atomic<bool> update_flag_{false};
    std::atomic<double> pending_tempo_{0.0};
};

} // namespace zevu
