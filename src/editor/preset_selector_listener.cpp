/*
 * Builds and shows the memory popup. Each press closes any open menu and rebuilds the title and
 * entries from the current mode, names and choice. It then asks the button to show the menu.
 * Choosing entry i marks memory i as current, runs that memory's button action and shows its name.
 */
#include "editor/preset_selector_listener.h"

#include "editor/preset_listener_ref_list.h"
#include "editor/preset_number_listener.h"
#include "gui/messages.h"

#include <cstdio>

namespace zevu {

void PresetSelectorMenuListener::on_menu_item(diviva::MenuItem&) {
    if (context_ == nullptr) return;
    PresetNumberListener* memory = context_->use_memory_listener(index_);
    if (memory == nullptr) return;
    // Unlike a button press, the choice is recorded before the action runs.
    context_->set_current(index_);
    memory->memory_action();
    context_->show_memory_name(index_);
}

void PresetSelectorListener::set_memory_count(int count) {
    items_.clear();
    item_listeners_.clear();
    for (int i = 0; i < count; ++i) {
        items_.emplace_back();
        item_listeners_.emplace_back();
    }
}

void PresetSelectorListener::build_menu() {
    PresetListenerRefList* context = use_context();
    menu_.clear();
    title_.set_label(context != nullptr && context->is_store_mode() ? "Store preset"
                                                                    : "Load preset");
    menu_.add(&title_);
    for (std::size_t i = 0; i < items_.size(); ++i) {
        const int index = static_cast<int>(i);
        char number[16];
        // For example, index 0 gives " 1 - " and index 11 gives "12 - ". The memory's name
        // follows, empty for a memory the bank lacks.
        std::snprintf(number, sizeof number, "%2d - ", index + 1);
        diviva::MenuItem& item = items_[i];
        item.set_label(number + (context != nullptr ? context->get_memory_name(index) : ""));
        item.set_check_mark(context != nullptr && context->get_current() == index);
        // Targets are set again on every build, so the entries always point at the current
        // context.
        item_listeners_[i].set_target(context, index);
        item.set_listener(&item_listeners_[i]);
        menu_.add(&item);
    }
}

void PresetSelectorListener::on_action(int code, int) {
    if (code != 0) return;
    diviva::ControlInterface* button = use_control();
    if (button == nullptr) return;
    // A menu still open from an earlier press closes before the new one is built.
    diviva::MenuStop stop;
    button->handle_message(stop);
    build_menu();
    diviva::MenuRequest request(&menu_);
    button->handle_message(request);
}

} // namespace zevu
