#pragma once

#include "editor/generic_preset_listener.h"
#include "gui/menu_listener_interface.h"
#include "gui/menu_nodes.h"

#include <deque>

namespace zevu {

class PresetListenerRefList;

// Entry i of the memory menu: choosing it acts on memory i as its button would.
class PresetSelectorMenuListener : public diviva::MenuListenerInterface {
public:
    // Editor thread, while initialising; no allocation. The context is not owned.
    void set_target(PresetListenerRefList* context, int index) {
        context_ = context;
        index_ = index;
    }
    // Editor thread, after the popup closed; allocates.
    void on_menu_item(diviva::MenuItem& item) override;

private:
    PresetListenerRefList* context_ = nullptr;
    int index_ = -1;
};

// On the button that opens the memory menu: a title line with the mode, then one entry per
// memory with its number and name, the current one ticked. It owns the menu it shows.
class PresetSelectorListener : public GenericPresetListener {
public:
    // Editor thread, while initialising; allocates (one entry per memory).
    void set_memory_count(int count);
    // Editor thread (the button's press); allocates: rebuilds the menu and asks the window to
    // show it.
    void on_action(int code, int arg) override;
    // Editor thread; allocates: the menu as the next press shows it.
    void build_menu();
    // Editor thread; no allocation.
    diviva::MenuList& use_menu() { return menu_; }

private:
    diviva::MenuList menu_;
    diviva::MenuDelimiter title_;
    // Deques: the menu and the entries' listeners hold the addresses.
    std::deque<diviva::MenuItem> items_;
    std::deque<PresetSelectorMenuListener> item_listeners_;
};

} // namespace zevu
