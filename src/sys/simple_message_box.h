#pragma once

#include <string>

namespace sys {

// A modal message box. Buttons: 0 OK, 1 OK and Cancel, 2 Yes and No; default button 0..3.
// Answers 0 for OK or Yes, 1 for Cancel or No, -1 when no box can be shown (the text then
// goes to standard error where there is no graphical box).
class SimpleMessageBox {
public:
    enum Buttons { Ok = 0, OkCancel = 1, YesNo = 2 };
    int show(const std::string& text, const std::string& caption, int buttons = Ok,
             int default_button = 0);

private:
    int show_system(const std::string& text, const std::string& caption, int buttons,
                    int default_button);
};

// Opens an http or https address in the default browser: 0, or -1 (any other scheme, or no
// browser could be started).
int open_url(const std::string& url);
// The platform's part of open_url, for an address already checked.
int open_url_system(const std::string& url);
// Only web addresses are handed to the system: a file path or another scheme could run
// something.
bool is_web_url(const std::string& url);

// The system's text for an error code, to the debugger output.
void report_system_error(int code);

} // namespace sys
