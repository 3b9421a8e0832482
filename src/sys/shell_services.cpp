#include "sys/file_selector.h"
#include "sys/shell_double.h"
#include "sys/simple_message_box.h"

#include <atomic>

namespace sys {

namespace {
std::atomic<ShellDoubleInterface*> shell_double{nullptr};
}

void set_shell_double(ShellDoubleInterface* stand_in) {
    shell_double.store(stand_in);
}

ShellDoubleInterface* get_shell_double() {
    return shell_double.load();
}

int FileSelector::select(bool save) {
    if (ShellDoubleInterface* stand_in = get_shell_double())
        return stand_in->select_file(*this, save);
    return select_system(save);
}

int SimpleMessageBox::show(const std::string& text, const std::string& caption, int buttons,
                           int default_button) {
    if (ShellDoubleInterface* stand_in = get_shell_double())
        return stand_in->show_message(text, caption, buttons, default_button);
    return show_system(text, caption, buttons, default_button);
}

int open_url(const std::string& url) {
    if (!is_web_url(url)) return -1;
    if (ShellDoubleInterface* stand_in = get_shell_double()) return stand_in->open_url(url);
    return open_url_system(url);
}

bool is_web_url(const std::string& url) {
    auto starts = [&](const char* scheme) {
        std::size_t i = 0;
        for (; scheme[i] != '\0'; ++i) {
            if (i >= url.size()) return false;
            char c = url[i];
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
            if (c != scheme[i]) return false;
        }
        return url.size() > i;
    };
    // No control characters: the address reaches the browser as it is.
    for (char c : url)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
    return starts("http://") || starts("https://");
}

} // namespace sys
