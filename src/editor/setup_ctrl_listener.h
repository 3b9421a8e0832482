#pragma once

#include "editor/setup_component.h"
#include "gui/default_event_listener.h"

namespace zevu {

// Listens to the setup button: a press opens the setup menu.
class SetupCtrlListener : public diviva::DefaultEventListener, public SetupComponent {
public:
    using SetupComponent::SetupComponent;
    // Editor thread, from the button's press; allocates and may block in the system's modal
    // menu loop and in what the chosen entry does.
    void on_action(int code, int arg) override;
};

} // namespace zevu
