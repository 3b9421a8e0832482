#pragma once

#include "editor/generic_preset_listener.h"

namespace sys {
class FileSelector;
}

namespace zevu {

class BankManager;

// What the two bank file buttons share: the panel's file selector and the memories, neither
// owned.
class PresetBankFileListener : public GenericPresetListener {
public:
    // Editor thread, while initialising; no allocation.
    void set_bank(sys::FileSelector* selector, BankManager* memories) {
        selector_ = selector;
        memories_ = memories;
    }

protected:
    sys::FileSelector* selector_ = nullptr;
    BankManager* memories_ = nullptr;
};

// The load button: a bank file of exactly as many programs as there are memories, each with
// as many values, replaces the memories; anything else is reported and changes nothing.
class PresetLoadBankListener : public PresetBankFileListener {
public:
    // Editor thread (the button's press); opens the file dialog and may show a message box;
    // blocks on both; allocates.
    void on_action(int code, int arg) override;
};

// The save button: writes the memories to a bank file, asking before it replaces one.
class PresetSaveBankListener : public PresetBankFileListener {
public:
    // Editor thread (the button's press); opens the file dialog and may show message boxes;
    // blocks on them; allocates.
    void on_action(int code, int arg) override;
};

} // namespace zevu
