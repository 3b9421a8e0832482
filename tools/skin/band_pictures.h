#pragma once

#include "canvas.h"
#include "editor/editor_layout.h"
#include "skin_look.h"

#include <memory>
#include <string_view>

namespace skin {

// The background bands. Every control's name is printed where the layout puts the control, so
// each knob stands on its scale and under its name.
class BandPictures {
public:
    explicit BandPictures(const SkinTypefaces& faces) : faces_(faces) {}

    std::unique_ptr<Canvas> top_band() const;
    std::unique_ptr<Canvas> delay_band(int line) const;
    std::unique_ptr<Canvas> main_band() const;
    std::unique_ptr<Canvas> single_line_band() const;

private:
    // Drawing in band coordinates: `top` is the band's top in the window.
    struct Band {
        Canvas& canvas;
        int top;
        LayoutPoint at(LayoutGroup group, LayoutPoint point) const {
            const LayoutPoint p = in_window(group, point);
            return {p.x, p.y - top};
        }
        LayoutBox box(LayoutGroup group, const LayoutBox& inside) const {
            const LayoutPoint p = at(group, {0, 0});
            return inside.moved(p);
        }
        LayoutBox whole(LayoutGroup group) const {
            const LayoutBox g = group_box(group);
            return box(group, {0, 0, g.width(), g.height()});
        }
    };

    void panel(Canvas& canvas) const;
    void section(Canvas& canvas, const LayoutBox& box) const;
    void legend(Canvas& canvas, std::u32string_view text, double x, int baseline) const;
    void name(Canvas& canvas, std::u32string_view text, double x, int baseline,
              Align align = Align::Centre, bool small = false) const;
    void note(Canvas& canvas, std::u32string_view text, double x, int baseline, Align align) const;
    void display_window(Canvas& canvas, const LayoutBox& box) const;
    void caption(Canvas& canvas, std::u32string_view text, double x, int baseline,
                 Align align = Align::Left) const;
    void plaque(Canvas& canvas, const LayoutBox& box, std::u32string_view text) const;

    // A knob's scale of eleven dots, and its name above or below it.
    void knob_scale(Canvas& canvas, LayoutPoint centre, KnobFamily family, bool bipolar) const;
    void name_above(Canvas& canvas, std::u32string_view text, LayoutPoint centre,
                    KnobFamily family) const;
    void name_below(Canvas& canvas, std::u32string_view text, LayoutPoint centre,
                    KnobFamily family) const;

    const SkinTypefaces& faces_;
};

} // namespace skin
