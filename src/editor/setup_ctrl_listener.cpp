#include "editor/setup_ctrl_listener.h"

#include "editor/setup_mgr.h"

namespace zevu {

void SetupCtrlListener::on_action(int code, int) {
    // Code 0 is the press; a button reports nothing else, but a later kind of control may.
    if (code == 0) owner_.open_menu();
}

} // namespace zevu
