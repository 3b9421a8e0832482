#include "editor/skin_table.h"
#include "gui/font_factory.h"
#include "gui/pic_data_factory.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

// The skin the library carries: every picture of the table loads under its name, in any letter
// case, with exactly the table's size; both fonts load with a glyph for every code.
TEST(SkinResources, EveryPictureLoadsWithItsTableSize) {
    for (const SkinPicture& p : skin_pictures) {
        std::string upper = p.name;
        for (char& c : upper)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        for (const std::string& name : {std::string(p.name), upper}) {
            const auto pic = diviva::PicDataFactory::instance().create(name.c_str());
            ASSERT_NE(pic, nullptr) << name;
            EXPECT_EQ(pic->get_size(), (diviva::Size{p.width, p.height})) << name;
        }
    }
}

TEST(SkinResources, BothFontsHave256Glyphs) {
    for (const SkinFont& f : skin_fonts) {
        const auto font = diviva::FontFactory::instance().create(f.name);
        ASSERT_NE(font, nullptr) << f.name;
        EXPECT_EQ(font->get_glyph_count(), 256) << f.name;
        EXPECT_EQ(font->get_size().height, f.height) << f.name;
        // Letters and digits have ink; the space has width but nothing more to check.
        for (char c : std::string("AZaz09%"))
            EXPECT_GT(font->get_glyph(static_cast<unsigned char>(c)).width, 0) << f.name << c;
    }
}
