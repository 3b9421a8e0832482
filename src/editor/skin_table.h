/*
 * Compile-time tables of the editor's skin pictures and fonts, looked up by position, with their
 * counts taken from the arrays themselves. The static_assert checks fix both counts, so adding or
 * removing a picture or a font stops the build until the expected count is changed too. Each
 * picture record places a bitmap of the given size relative to its owner through its origin.
 */
#pragma once

// The editor's skin: every picture it loads, in load order (the order fixes each picture's
// index), with the picture pixel that lands on its owner's position and the picture's size;
// then the two fonts. The skin generator draws exactly these images, so the editor and the
// resources it finds cannot drift apart.

#include <cstddef>
#include <iterator>

// Drawing puts the origin pixel on the owner's position, so the picture's top left corner lands at
// the owner's position minus the origin. Example: kn_05, 17 by 17 with origin 8,8, puts its centre
// pixel on the owner.
struct SkinPicture {
    const char* name; // resource name, lower case; resources match without regard to case
    // The origin may lie outside the picture. For example, sp_02_up_0 has origin -9,-1 and size 9
    // by 9, so its left edge sits 9 pixels right of the owner's x and its top 1 pixel past the
    // owner's y.
    int origin_x;
    int origin_y;
    int width;
    int height;
};

struct SkinFont {
    const char* name;
    int height; // the bitmap's rows, the separator row included
};

// Position is the index, so inserting or removing an entry shifts the index of every later
// picture. Two names that differ only in case would find the same resource.
inline constexpr SkinPicture skin_pictures[] = {
    {"arw_07", 13, 13, 27, 27},        {"arw_06", 10, 10, 20, 20},
    {"arw_05", 6, 6, 13, 13},          {"bkg_02_top", 0, 0, 500, 120},
    {"bkg_02_delay1", 0, 0, 500, 122}, {"bkg_02_main", 0, 0, 500, 58},
    {"bkg_02_delay2", 0, 0, 500, 122}, {"bkg_02_nodelay2", 0, 0, 500, 122},
    {"kn_05", 8, 8, 17, 17},           {"kn_05_spn", 0, 1, 11, 3},
    {"kn_05_s", 8, 0, 17, 9},          {"kn_06", 13, 13, 27, 27},
    {"kn_06_spn", 1, 1, 17, 3},        {"kn_06_s", 13, 0, 27, 14},
    {"kn_07", 18, 18, 37, 37},         {"kn_07_spn", 1, 2, 23, 5},
    {"kn_07_s", 18, 0, 37, 20},        {"kn_08", 13, 14, 27, 27},
    {"kn_08_spn", 5, 5, 9, 9},         {"pb_11_0", 0, 0, 13, 13},
    {"pb_11_1", 0, 0, 13, 13},         {"pb_11_2", 0, 0, 13, 13},
    {"pb_11_3", 0, 0, 13, 13},         {"pb_11_4", 0, 0, 13, 13},
    {"pb_12_0", 0, 0, 13, 13},         {"pb_12_1", 0, 0, 13, 13},
    {"pb_12_2", 0, 0, 13, 13},         {"pb_12_3", 0, 0, 13, 13},
    {"pb_12_4", 0, 0, 13, 13},         {"pb_13_0", 0, 0, 13, 13},
    {"pb_13_1", 0, 0, 13, 13},         {"pb_13_2", 0, 0, 13, 13},
    {"pb_13_3", 0, 0, 13, 13},         {"pb_13_4", 0, 0, 13, 13},
    {"pb_14_0", 0, 0, 13, 13},         {"pb_14_1", 0, 0, 13, 13},
    {"pb_14_2", 0, 0, 13, 13},         {"pb_14_3", 0, 0, 13, 13},
    {"pb_14_4", 0, 0, 13, 13},         {"pb_15_0", 0, 0, 13, 13},
    {"pb_15_1", 0, 0, 13, 13},         {"pb_15_2", 0, 0, 13, 13},
    {"pb_15_3", 0, 0, 13, 13},         {"pb_15_4", 0, 0, 13, 13},
    {"pb_16_0", 0, 0, 13, 13},         {"pb_16_1", 0, 0, 13, 13},
    {"pb_16_2", 0, 0, 13, 13},         {"pb_16_3", 0, 0, 13, 13},
    {"pb_16_4", 0, 0, 13, 13},         {"pb_17_0", 0, 0, 13, 13},
    {"pb_17_1", 0, 0, 13, 13},         {"pb_17_2", 0, 0, 13, 13},
    {"pb_17_3", 0, 0, 13, 13},         {"pb_17_4", 0, 0, 13, 13},
    {"pb_18_0", 0, 0, 13, 13},         {"pb_18_1", 0, 0, 13, 13},
    {"pb_18_2", 0, 0, 13, 13},         {"pb_18_3", 0, 0, 13, 13},
    {"pb_18_4", 0, 0, 13, 13},         {"pb_19_0", 0, 0, 25, 28},
    {"pb_19_1", 0, 0, 25, 28},         {"pb_19_2", 0, 0, 25, 28},
    {"pb_19_3", 0, 0, 25, 28},         {"pb_19_4", 0, 0, 25, 28},
    {"pb_20_0", 0, 0, 25, 28},         {"pb_20_1", 0, 0, 25, 28},
    {"pb_20_2", 0, 0, 25, 28},         {"pb_20_3", 0, 0, 25, 28},
    {"pb_20_4", 0, 0, 25, 28},         {"pb_53_0", 0, 0, 35, 14},
    {"pb_53_1", 0, 0, 35, 14},         {"sp_02_up_0", -9, -1, 9, 9},
    {"sp_02_up_1", -9, -1, 9, 9},      {"sp_02_hnd_0", 0, -3, 27, 27},
    {"sp_02_hnd_1", 0, -3, 27, 27},    {"sp_02_dwn_0", -9, -23, 9, 9},
    {"sp_02_dwn_1", -9, -23, 9, 9},    {"ff_04_0", 0, 0, 17, 17},
    {"ff_04_1", 0, 0, 17, 17},         {"ff_04_2", 0, 0, 17, 17},
    {"ff_04_3", 0, 0, 17, 17},         {"ff_04_4", 0, 0, 17, 17},
    {"ff_05_0", 0, 0, 28, 28},         {"ff_05_1", 0, 0, 28, 28},
    {"ff_05_2", 0, 0, 28, 28},         {"ff_05_3", 0, 0, 28, 28},
    {"ff_05_4", 0, 0, 28, 28},         {"sw_03", 0, 0, 51, 33},
    {"sw_03_0", 0, 0, 24, 15},         {"sw_03_1", 0, 0, 24, 15},
    {"sw_03_2", 0, 0, 24, 15},         {"sw_03_3", 0, 0, 24, 15},
    {"sw_04", 0, 0, 87, 27},           {"sw_04_0", 0, 0, 15, 12},
    {"sw_04_1", 0, 0, 15, 12},         {"sw_04_2", 0, 0, 15, 12},
    {"sw_04_3", 0, 0, 15, 12},         {"sw_04_4", 0, 0, 15, 12},
    {"sw_04_5", 0, 0, 15, 12},         {"sw_04_6", 0, 0, 15, 12},
    {"sw_04_7", 0, 0, 15, 12},         {"sw_04_8", 0, 0, 15, 12},
    {"sw_04_9", 0, 0, 15, 12},         {"tl_01_0", 5, 5, 11, 11},
    {"tl_01_1", 5, 5, 11, 11},
};

// Position is the font's index here as well.
inline constexpr SkinFont skin_fonts[] = {
    {"font_03", 13},
    {"font_04", 15},
};

// std::size takes the element count from the array at compile time, so these counts always follow
// the tables.
inline constexpr std::size_t skin_picture_count = std::size(skin_pictures);
inline constexpr std::size_t skin_font_count = std::size(skin_fonts);

// Any change in the table's length fails the build. Adding one picture makes the count 106 and
// stops compilation until this number and the editor's list size agree.
static_assert(skin_picture_count == 105, "the editor sizes its picture list for 105 entries");
// The font table must likewise hold exactly two entries.
static_assert(skin_font_count == 2);
