#pragma once

#include <string>
#include <vector>

namespace zevu {

class PresetLoadBankListener;
class PresetMemListener;
class PresetNameTbListener;
class PresetNumberListener;
class PresetSaveBankListener;
class PresetTimeDisplayListener;
class PresetTimeFaderListener;
class ProgStLdInterface;

// What every preset listener knows of its panel: how many memories there are and which one
// was chosen last.
class PresetListenerRefBase {
public:
    // Editor thread (the preset manager's owner).
    virtual ~PresetListenerRefBase() = default;

    // Editor thread; no allocation.
    int get_memory_count() const { return memory_count_; }
    // Editor thread; no allocation. -1 until a memory has been chosen.
    int get_current() const { return current_; }
    // Editor thread; no allocation.
    void set_current(int index) { current_ = index; }

protected:
    int memory_count_ = 0;
    int current_ = -1;
};

// The preset panel's shared context, which every preset listener reaches through its back
// pointer: the listeners of the other controls, the memory listeners in memory order, and the
// interpolator through which the memories, the host and the algorithm are reached. Nothing
// here is owned. Editor thread only.
class PresetListenerRefList : public PresetListenerRefBase {
public:
    // Editor thread, while initialising; allocates (the memory list).
    void set_memory_listeners(const std::vector<PresetNumberListener*>& listeners);
    // Editor thread, while initialising; no allocation.
    void set_interpolator(ProgStLdInterface* interpolator) { interpolator_ = interpolator; }
    void set_mode_listener(PresetMemListener* l) { mode_ = l; }
    void set_fader_listener(PresetTimeFaderListener* l) { fader_ = l; }
    void set_display_listener(PresetTimeDisplayListener* l) { display_ = l; }
    void set_load_listener(PresetLoadBankListener* l) { load_ = l; }
    void set_save_listener(PresetSaveBankListener* l) { save_ = l; }
    void set_name_listener(PresetNameTbListener* l) { name_ = l; }

    // Editor thread; no allocation. Null before initialisation.
    ProgStLdInterface* use_interpolator() const { return interpolator_; }
    PresetTimeFaderListener* use_fader_listener() const { return fader_; }
    PresetTimeDisplayListener* use_display_listener() const { return display_; }
    PresetLoadBankListener* use_load_listener() const { return load_; }
    PresetSaveBankListener* use_save_listener() const { return save_; }
    // Editor thread; no allocation. Null for an index outside the memories.
    PresetNumberListener* use_memory_listener(int index) const;

    // Editor thread; no allocation: the mode switch reads "store" at 0.5 and above.
    bool is_store_mode() const;
    // Editor thread; may allocate (redraws): the mode switch back to "load", as the user would.
    void set_load_mode();
    // Editor thread; no allocation: seconds, 0..99.
    double get_fade_time() const;
    // Editor thread: every running morph ends where it is; sends timer messages.
    void stop_all_morphs();
    // Editor thread; allocates: the name box shows the memory's name.
    void show_memory_name(int index);
    // Editor thread; allocates (a copy). Empty for an index outside the memories.
    std::string get_memory_name(int index) const;

private:
    std::vector<PresetNumberListener*> memories_;
    ProgStLdInterface* interpolator_ = nullptr;
    PresetMemListener* mode_ = nullptr;
    PresetTimeFaderListener* fader_ = nullptr;
    PresetTimeDisplayListener* display_ = nullptr;
    PresetLoadBankListener* load_ = nullptr;
    PresetSaveBankListener* save_ = nullptr;
    PresetNameTbListener* name_ = nullptr;
};

} // namespace zevu
