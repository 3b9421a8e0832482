#pragma once

#include <X11/Xlib.h>

#include <string>

namespace diviva {

// The server-side font the popup menus and the line editor draw their text with: the core
// "fixed" font every X server carries (Latin-1), or the server's default font when even that
// is missing. Nothing beyond libX11 is needed to draw it.
class CoreFontX11 {
public:
    CoreFontX11() = default;
    // Editor thread; frees the font while the connection is still open.
    ~CoreFontX11();
    CoreFontX11(const CoreFontX11&) = delete;
    CoreFontX11& operator=(const CoreFontX11&) = delete;

    // Editor thread; allocates (server font and metrics). Selects the font into `gc`; false
    // when no font at all could be had.
    bool load(::Display* display, ::GC gc);
    // Editor thread; frees the font. Call before the connection closes.
    void release();

    // Editor thread; no allocation.
    int get_ascent() const { return font_ != nullptr ? font_->ascent : 10; }
    int get_descent() const { return font_ != nullptr ? font_->descent : 3; }
    int get_height() const { return get_ascent() + get_descent(); }
    // Editor thread; no allocation. Pixel width of the text's first `length` bytes.
    int text_width(const std::string& text, std::size_t length) const;
    int text_width(const std::string& text) const { return text_width(text, text.size()); }

private:
    ::Display* display_ = nullptr;
    ::XFontStruct* font_ = nullptr;
    bool loaded_ = false; // the font is ours to unload, not the default one merely queried
};

} // namespace diviva
