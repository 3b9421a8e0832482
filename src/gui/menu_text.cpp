/*
 * Turns menu labels into the text a popup shows: ampersands doubled, length capped, and title
 * lines set inside a rule of minus signs.
 */
#include "gui/menu_text.h"

#include <algorithm>

namespace diviva {

std::string menu_label_text(const std::string& label, std::size_t limit) {
    std::string text;
    text.reserve(label.size() + 4);
    for (char c : label) {
        const std::size_t need = c == '&' ? 2 : 1;
        // A doubled ampersand needs two bytes; if only one is left, the text stops before it. With
        // limit 3, "ab&c" gives "ab".
        if (text.size() + need > limit) break;
        text += c;
        if (c == '&') text += '&';
    }
    return text;
}

std::string menu_title_text(const std::string& label) {
    constexpr std::size_t Width = 40, LabelAt = 4;
    std::string line(Width, '-');
    line[LabelAt - 1] = ' ';
    const std::string shown = menu_label_text(label, MenuTextLimit - LabelAt - 1);
    // "Open" gives three minus signs, a space, "Open", a space and 31 more minus signs. A label
    // over 36 bytes overwrites the rest of the rule and lengthens the line.
    line.replace(LabelAt, std::min(shown.size(), Width - LabelAt), shown);
    const std::size_t end = LabelAt + shown.size();
    if (end < Width) line[end] = ' ';
    return line;
}

} // namespace diviva
