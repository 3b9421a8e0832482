#pragma once

#include "editor/preset_bank_listeners.h"
#include "editor/preset_control_listeners.h"
#include "editor/preset_listener_ref_list.h"
#include "editor/preset_number_listener.h"
#include "editor/preset_selector_listener.h"
#include "editor/preset_time_listeners.h"
#include "editor/prog_st_ld_default.h"
#include "presets/bank_manager.h"
#include "sys/file_selector.h"

#include <deque>
#include <string>

struct PresetControls;

namespace zevu {

class GuiInterface;

// The editor's preset memories: stored from the current sound, recalled by a timed morph from
// the current sound to the memory, renamed, and saved to and loaded from bank files. It owns
// the memories, the listeners of the preset panel's controls and the default interpolator;
// the controls, the interpolator given and the editor are not owned. Editor thread only.
class PresetManager {
public:
    static constexpr int DefaultMemoryCount = 8;
    // The fade time a fresh panel starts with.
    static constexpr double InitialFadeSeconds = 1.0;
    // The bank file type the dialogs offer.
    static constexpr const char* BankFileLabel = "Veltrax plug-in preset bank (*.pbk)";
    static constexpr const char* BankFilePattern = "*.pbk";

    // Editor construction; allocates (the memory listeners).
    explicit PresetManager(int memory_count = DefaultMemoryCount);
    // Editor shutdown: stops any morph still running, so the window keeps no timer aimed at a
    // listener that is gone.
    ~PresetManager();
    PresetManager(const PresetManager&) = delete;
    PresetManager& operator=(const PresetManager&) = delete;

    // Editor thread, once the controls exist (the editor's start-up); allocates. Every memory
    // takes the algorithm's current program, then the factory memories from the named bank
    // resource (none when null or empty) replace them as far as they go; the listeners attach
    // to the controls given (absent ones are skipped); the fade time becomes 1 s. The
    // interpolator (not owned) may be null for the plain blend. Throws std::runtime_error when
    // the editor has no algorithm or no host adapter. A second call does nothing until close().
    void init(GuiInterface& gui, ProgStLdInterface* interpolator, const PresetControls& controls,
              const char* resource_name);
    // Editor thread (the editor's shutdown stage); sends timer messages: every running morph
    // stops where it is.
    void close();
    // Editor thread; allocates: the next bank dialog starts in this folder, with the file name
    // last chosen.
    void set_bank_directory(const std::string& directory);

    // Editor thread; no allocation.
    bool is_initialised() const { return initialised_; }
    int get_memory_count() const { return memory_count_; }
    double get_fade_time() const { return context_.get_fade_time(); }
    BankManager& use_memories() { return memories_; }
    sys::FileSelector& use_file_selector() { return file_selector_; }
    PresetListenerRefList& use_context() { return context_; }
    // The listeners the editor may attach itself, to its menu button and name box.
    PresetSelectorListener& use_selector_listener() { return selector_; }
    PresetNameTbListener& use_name_listener() { return name_; }
    // Index in 0..get_memory_count() - 1.
    PresetNumberListener& use_memory_listener(int index) {
        return memory_listeners_[static_cast<std::size_t>(index)];
    }
    PresetTimeDisplayListener& use_display_listener() { return display_; }
    PresetTimeFaderListener& use_fader_listener() { return fader_; }

private:
    int memory_count_;
    BankManager memories_;
    ProgStLdDefault default_interpolator_;
    ProgStLdInterface* interpolator_ = nullptr;
    PresetListenerRefList context_;
    std::deque<PresetNumberListener> memory_listeners_;
    PresetMemListener mode_;
    PresetSelectorListener selector_;
    PresetNameTbListener name_;
    PresetTimeDisplayListener display_;
    PresetTimeFaderListener fader_;
    PresetLoadBankListener load_;
    PresetSaveBankListener save_;
    sys::FileSelector file_selector_;
    GuiInterface* gui_ = nullptr;
    bool initialised_ = false;
};

} // namespace zevu
