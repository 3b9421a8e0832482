#pragma once

#include "colour.h"
#include "text_painter.h"
#include "typeface.h"

namespace skin {

// The one look of the skin: a dark graphite panel, light labels, amber for what is active, and
// pale display windows for every text box (their ink is dark).
namespace look {
inline constexpr Rgb panel_top = hex(0x1f2226);
inline constexpr Rgb panel_bottom = hex(0x18191c);
inline constexpr Rgb panel_line = hex(0x0c0d0f);
inline constexpr Rgb panel_light = hex(0x2f333a);

inline constexpr Rgb plate_top = hex(0x2a2e34);
inline constexpr Rgb plate_bottom = hex(0x24272c);
inline constexpr Rgb plate_edge = hex(0x111315);
inline constexpr Rgb plate_light = hex(0x393e46);

inline constexpr Rgb label = hex(0xe2e5ea);
inline constexpr Rgb legend = hex(0x8e96a1);
inline constexpr Rgb hint = hex(0x6c737d);
inline constexpr Rgb shadow = hex(0x0a0b0c);
inline constexpr Rgb tick = hex(0x68707a);
inline constexpr Rgb tick_end = hex(0xa9b0b9);

inline constexpr Rgb accent = hex(0xf5a524);
inline constexpr Rgb accent_light = hex(0xffc566);
inline constexpr Rgb accent_deep = hex(0xc47a0e);
inline constexpr Rgb accent_off = hex(0x4a3516);
inline constexpr Rgb store = hex(0xe8553b);

inline constexpr Rgb display_top = hex(0xdce2cf);
inline constexpr Rgb display_bottom = hex(0xc6cdb5);
inline constexpr Rgb display_frame = hex(0x08090a);
inline constexpr Rgb display_caption = hex(0x4e5846);

inline constexpr Rgb knob_rim = hex(0x0a0b0c);
inline constexpr Rgb knob_skirt_top = hex(0x5b616b);
inline constexpr Rgb knob_skirt_bottom = hex(0x202328);
inline constexpr Rgb knob_cap_top = hex(0x3c4148);
inline constexpr Rgb knob_cap_bottom = hex(0x2b2e34);
inline constexpr Rgb knob_pointer = hex(0xf4f4f0);

inline constexpr Rgb face_top = hex(0x40454d);
inline constexpr Rgb face_bottom = hex(0x2a2d33);
inline constexpr Rgb face_edge = hex(0x090a0b);
inline constexpr Rgb face_ink = hex(0xd5d9df);
inline constexpr Rgb lit_ink = hex(0x1e1606);
} // namespace look

// The typefaces the skin draws with, all DejaVu.
struct SkinTypefaces {
    Typeface sans{dejavu_path("DejaVuSans.ttf")};
    Typeface bold{dejavu_path("DejaVuSans-Bold.ttf")};
    Typeface condensed_bold{dejavu_path("DejaVuSansCondensed-Bold.ttf")};

    // Control names printed on the panel.
    TextStyle label() const { return {&bold, 7.5, 0.6, look::label}; }
    // Names under the small knobs, which stand close together.
    TextStyle small_label() const { return {&bold, 6.5, 0.3, look::label}; }
    // Section names: quieter and spaced out.
    TextStyle legend() const { return {&bold, 7.0, 1.4, look::legend}; }
    // Notes in running text.
    TextStyle note() const { return {&sans, 7.5, 0.0, look::hint}; }
    // Captions inside the display windows.
    TextStyle caption() const { return {&bold, 6.5, 0.5, look::display_caption}; }
};

} // namespace skin
