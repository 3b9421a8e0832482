#pragma once

#include "gui/control_interface.h"
#include "gui/default_event_listener.h"

namespace zevu {

class PresetListenerRefList;

// A listener on one of the preset panel's controls, with the way back to the panel's context.
class GenericPresetListener : public diviva::DefaultEventListener {
public:
    // Editor thread, while initialising; no allocation. Not owned.
    void set_context(PresetListenerRefList* context) { context_ = context; }
    // Editor thread; no allocation. Null before initialisation.
    PresetListenerRefList* use_context() const { return context_; }
    // Editor thread; no allocation: the control listened to, or null when not attached.
    diviva::ControlInterface* use_control() const {
        return dynamic_cast<diviva::ControlInterface*>(get_control());
    }

private:
    PresetListenerRefList* context_ = nullptr;
};

} // namespace zevu
