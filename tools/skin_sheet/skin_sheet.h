#pragma once

#include "gui/memory_rendering_buffer.h"

#include <string>

// Renders the skin the library carries, through the toolkit itself: the background stack as
// the editor lays it out, and sheets of every picture and every glyph of both fonts.
namespace skin_sheet {

// The background tree of the editor's bands in a window of the given height.
diviva::PixelImage render_backgrounds(int height);
// Every picture of the skin table, labelled with its name.
diviva::PixelImage render_pictures();
// Every glyph of both fonts, in rows of 16 codes.
diviva::PixelImage render_fonts();

// Throws std::runtime_error with the path when the file cannot be written.
void write_png(const diviva::PixelImage& image, const std::string& path);

} // namespace skin_sheet
