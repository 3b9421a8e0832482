#pragma once

#include <string>

namespace sys {

class FileSelector;

// Stands in for the system's dialogs, message boxes and browser while installed, so the editor's
// menus can be driven without a person at the screen. Tests only.
class ShellDoubleInterface {
public:
    virtual ~ShellDoubleInterface() = default;
    // Editor thread: answers as FileSelector::select_for_load/save would; sets the path on
    // Chosen.
    virtual int select_file(FileSelector& selector, bool save) = 0;
    // Editor thread: answers as SimpleMessageBox::show would.
    virtual int show_message(const std::string& text, const std::string& caption, int buttons,
                             int default_button) = 0;
    // Editor thread: answers as open_url would, for an address that passed is_web_url.
    virtual int open_url(const std::string& url) = 0;
};

// Editor thread, tests only: installs a stand-in (null removes it); not owned.
void set_shell_double(ShellDoubleInterface* stand_in);
// Editor thread: the installed stand-in, or null.
ShellDoubleInterface* get_shell_double();

} // namespace sys
