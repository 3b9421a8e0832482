#pragma once

#include "rgba_image.h"

namespace skin {

// Reduces a picture to a palette of at most `max_colours` entries (1 ... 256). A picture with
// few enough colours keeps them exactly; otherwise the colour boxes with the largest error are
// split where the error falls most (a variance-driven median cut), and every pixel takes the
// nearest entry. Deterministic: the same picture always gives the same bytes.
//
// With `keep_alpha` the alpha bytes are kept beside the indices and each colour counts by its
// opacity, so invisible pixels spend no palette; without it the picture is taken as opaque.
IndexedImage quantize(const RgbaImage& image, int max_colours, bool keep_alpha);

} // namespace skin
