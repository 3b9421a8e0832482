/*
 * Shows one Picture at the control's opacity under the usual overlays; each setter asks for a
 * redraw.
 */
#include "gui/picture_control.h"

#include "gui/messages.h"

namespace diviva {

void PictureControl::set_picture(const PicDataInterface* picture, Point origin) {
    picture_.set_picture(picture);
    picture_.set_origin(origin);
    // Read after set_origin, so the control's box includes the origin shift.
    set_bbox(picture_.get_bbox());
    refresh();
}

void PictureControl::set_opacity(float opacity) {
    opacity_ = opacity;
    refresh();
}

int PictureControl::on_redraw(Redraw& m) {
    const Box box = to_control(m.box);
    draw_layer(picture_, box, m.target, opacity_);
    draw_overlay(box, m.target);
    return 0;
}

} // namespace diviva
