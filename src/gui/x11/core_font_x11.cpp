/*
 * Loads the server's "fixed" font into a graphics context, or takes only the metrics of the font
 * the context already has, and frees whichever it got in the matching way; widths and heights fall
 * back to fixed estimates when no font exists.
 */
#include "gui/x11/core_font_x11.h"

namespace diviva {

CoreFontX11::~CoreFontX11() {
    release();
}

bool CoreFontX11::load(::Display* display, ::GC gc) {
    release();
    display_ = display;
    font_ = XLoadQueryFont(display, "fixed");
    loaded_ = font_ != nullptr;
    if (font_ != nullptr) {
        XSetFont(display, gc, font_->fid);
    } else {
        // Only metrics come back on this path: the GC keeps drawing with its default font, and
        // release frees just this info, not a server font.
        font_ = XQueryFont(display, XGContextFromGC(gc));
    }
    return font_ != nullptr;
}

void CoreFontX11::release() {
    if (font_ != nullptr && display_ != nullptr) {
        if (loaded_)
            XFreeFont(display_, font_);
        else
            XFreeFontInfo(nullptr, font_, 1);
    }
    font_ = nullptr;
    display_ = nullptr;
    loaded_ = false;
}

int CoreFontX11::text_width(const std::string& text, std::size_t length) const {
    if (length > text.size()) length = text.size();
    // With no font at all, each byte is taken as 6 px wide, matching the 10 + 3 px fallback
    // height.
    if (font_ == nullptr) return static_cast<int>(length) * 6;
    return XTextWidth(font_, text.data(), static_cast<int>(length));
}

} // namespace diviva
