#pragma once

#include "editor/setup_component.h"
#include "gui/menu_listener_interface.h"

#include <string>

// The setup menu's entries: one listener per item, each the menu's way into the setup
// manager. The menu calls the chosen item's listener on the editor thread once its popup has
// closed; every listener may allocate and block (message boxes, file dialogs, the store, the
// file system, MIDI drivers).
namespace zevu {

// "About...": the plug-in's name and version, the maker and the host interface's notice.
class SetupMLAbout : public diviva::MenuListenerInterface, public SetupComponent {
public:
    // Editor thread, while the menu is built; allocates.
    SetupMLAbout(SetupMgr& owner, std::string maker_line)
        : SetupComponent(owner), maker_line_(std::move(maker_line)) {}
    // Editor thread; allocates. The about box's text.
    std::string build_text() const;
    // Editor thread; shows the about box (blocks until closed).
    void on_menu_item(diviva::MenuItem& item) override;

private:
    std::string maker_line_;
};

// One of the maker's pages, by action code; opened in the browser when its address is a web
// address.
class SetupMLWebSite : public diviva::MenuListenerInterface, public SetupComponent {
public:
    // Editor thread, while the menu is built; no allocation.
    SetupMLWebSite(SetupMgr& owner, int action_code)
        : SetupComponent(owner), action_code_(action_code) {}
    // Editor thread; wait-free.
    int get_action_code() const { return action_code_; }
    // Editor thread; reads the store, may start the browser.
    void on_menu_item(diviva::MenuItem& item) override;

private:
    int action_code_;
};

// "Load...": a settings file chosen by the user is read by every settings client.
class SetupMLLoadSettings : public diviva::MenuListenerInterface, public SetupComponent {
public:
    using SetupComponent::SetupComponent;
    // Editor thread; dialogs, file reading, device changes.
    void on_menu_item(diviva::MenuItem& item) override;
};

// "Save...": every settings client writes into a file chosen by the user.
class SetupMLSaveSettings : public diviva::MenuListenerInterface, public SetupComponent {
public:
    using SetupComponent::SetupComponent;
    // Editor thread; dialogs and file writing.
    void on_menu_item(diviva::MenuItem& item) override;
};

// "Enhanced mouse mode": switches the persistent mouse setting.
class SetupMLCompatibleMouse : public diviva::MenuListenerInterface, public SetupComponent {
public:
    using SetupComponent::SetupComponent;
    // Editor thread; writes the store.
    void on_menu_item(diviva::MenuItem& item) override;
};

// "Auto-bind": arms or disarms MIDI learning.
class SetupMLMidiAutoBind : public diviva::MenuListenerInterface, public SetupComponent {
public:
    using SetupComponent::SetupComponent;
    // Editor thread; no allocation.
    void on_menu_item(diviva::MenuItem& item) override;
};

// One entry of a MIDI device submenu: direction 0 input, 1 output; index -1 is "None".
class SetupMLMidiDevice : public diviva::MenuListenerInterface, public SetupComponent {
public:
    enum Direction { Input = 0, Output = 1 };
    // Editor thread, while the menu is built; no allocation.
    SetupMLMidiDevice(SetupMgr& owner, int direction, int index)
        : SetupComponent(owner), direction_(direction), index_(index) {}
    // Editor thread; wait-free.
    int get_direction() const { return direction_; }
    // Editor thread; wait-free.
    int get_index() const { return index_; }
    // Editor thread; opens and closes drivers; a failure is shown in a box.
    void on_menu_item(diviva::MenuItem& item) override;

private:
    int direction_;
    int index_;
};

// "Old erroneous nrpn behaviour": switches the MIDI manager's NRPN mode, kept in the store.
class SetupMLMidiNrpnComp : public diviva::MenuListenerInterface, public SetupComponent {
public:
    using SetupComponent::SetupComponent;
    // Editor thread; writes the store.
    void on_menu_item(diviva::MenuItem& item) override;
};

} // namespace zevu
