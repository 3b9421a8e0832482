#pragma once

#include "editor/preset_manager.h"
#include "gui/offscreen_window.h"
#include "vst2/vst2_abi.h"

#include <cstdint>
#include <map>
#include <vector>

class CarvelleGui;

namespace zevu {
class Vst2Plugin;
}

namespace offline {

// The plug-in built in-process as its entry builds it, its editor open off-screen, rendered
// offline: the editor's clock, the window's timers and the
// plug-in's priority clock all run on the audio's time, so a preset morph steps exactly as it
// would every 0.1 s of playback. One renderer at a time (the host callback and the editor's
// clock are process-wide). Not for the audio thread: it is the whole host.
class MorphRenderer {
public:
    // Throws std::runtime_error when the plug-in does not start.
    explicit MorphRenderer(double rate = 44100.0, int block = 512, double tempo = 120.0);
    ~MorphRenderer();
    MorphRenderer(const MorphRenderer&) = delete;
    MorphRenderer& operator=(const MorphRenderer&) = delete;

    // The memory's program, loaded as a host program change (no morph).
    void load_memory(int index);
    // Seconds, 0..99, set on the panel's fade-time fader as the user would.
    void set_fade_time(double seconds);
    // Stereo input in, stereo output out, the plug-in reset first. At `recall_at` seconds
    // (never when negative) memory `recall` is pressed in Load mode.
    std::vector<std::vector<float>> render(const std::vector<std::vector<float>>& input, int recall,
                                           double recall_at);

    zevu::PresetManager& use_manager();
    zevu::Vst2Plugin& use_plugin() { return *plugin_; }
    // Morph steps delivered in the last render.
    int get_morph_steps() const { return morph_steps_; }
    // Parameter changes the plug-in reported to the host as automation in the last render.
    int get_automation_count() const;
    // The time the editor and the plug-in see, seconds of audio.
    static double now();

private:
    static std::intptr_t VST2_CALL host_callback(vst2::AEffect* effect, std::int32_t opcode,
                                                 std::int32_t index, std::intptr_t value, void* ptr,
                                                 float opt);
    // Ticks every window timer that is due by `sample`; answers the next due sample.
    std::int64_t run_timers(std::int64_t sample);

    double rate_;
    int block_;
    vst2::VstTimeInfo time_{};
    vst2::AEffect* effect_ = nullptr;
    zevu::Vst2Plugin* plugin_ = nullptr;
    // The plug-in's own editor, open in an off-screen window whose timers the render runs.
    CarvelleGui* editor_ = nullptr;
    diviva::OffscreenWindow* window_ = nullptr;
    std::map<int, std::int64_t> due_; // window timer id -> next tick, in samples
    int morph_steps_ = 0;
};

} // namespace offline
