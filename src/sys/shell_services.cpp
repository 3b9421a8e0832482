#include "sys/simple_message_box.h"

namespace sys {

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
