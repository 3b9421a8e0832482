/*
 * Exercises bank files and the bank images inside them, from single program records up to whole
 * banks written to and read from disk. Helpers build banks whose programs differ in name, tag,
 * values and extra bytes, so a round trip that drops or mixes anything shows up as inequality. A
 * bank file is an 8-byte header ("VXPB" and the image length, big-endian) followed by the image;
 * file_image builds it by hand so single bytes can be damaged. Every refused load or parse is
 * checked to leave the target bank exactly as it was.
 */
#include "presets/bank_file.h"
#include "support/scratch_dir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <vector>

using namespace zevu;
using testing_support::ScratchDir;

namespace {

// Values rise by 0.001 per index from seed and extra bytes follow i * 7 + 1, so a shifted or
// swapped field changes the compared slot.
ProgramSlot make_slot(const std::string& name, int values, int extra, std::uint32_t tag,
                      float seed) {
    ProgramSlot s;
    s.set_name(name);
    s.resize_params(values);
    for (int i = 0; i < values; ++i)
        s.set_param(i, seed + 0.001f * static_cast<float>(i));
    s.resize_extra(extra);
    for (int i = 0; i < extra; ++i)
        s.use_extra()[i] = static_cast<std::uint8_t>(i * 7 + 1);
    s.set_tag(tag);
    return s;
}

// Each program gets its own tag (i * 1000 + 7) and a seed cycling through nine steps of 0.1, so
// neighbouring programs never serialize identically.
BankManager make_bank(int programs, int values, int extra = 0) {
    BankManager b;
    b.resize(programs);
    for (int i = 0; i < programs; ++i)
        b.set_program(i, make_slot("Program " + std::to_string(i), values, extra,
                                   static_cast<std::uint32_t>(i * 1000 + 7),
                                   0.1f * static_cast<float>(i % 9)));
    return b;
}

// The buffer is sized from get_serialized_size, so serialize must fill exactly that much and
// report 0.
std::vector<std::uint8_t> image_of(const BankManager& b) {
    std::vector<std::uint8_t> img(static_cast<std::size_t>(b.get_serialized_size()));
    EXPECT_EQ(b.serialize(img.data()), 0);
    return img;
}

void write_bytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

// Builds the same bytes save_bank_file writes, without going through it.
std::vector<std::uint8_t> file_image(const BankManager& b) {
    const std::vector<std::uint8_t> img = image_of(b);
    std::vector<std::uint8_t> file(8 + img.size());
    std::memcpy(file.data(), "VXPB", 4);
    basic::write_be32(file.data() + 4, static_cast<std::uint32_t>(img.size()));
    std::memcpy(file.data() + 8, img.data(), img.size());
    return file;
}

TEST(BankFile, SaveThenLoadGivesEverythingBack) {
    ScratchDir dir;
    const BankManager saved = make_bank(5, 121, 3);
    const std::string path = dir.file("bank.pbk");
    ASSERT_EQ(save_bank_file(path, saved), 0);
    // File header 8, image header 8, then 5 records of 76 fixed bytes, 4 per value and 3 extra: 16
    // + 5 * 563 = 2831 bytes.
    EXPECT_EQ(std::filesystem::file_size(path), 8u + 8u + 5u * (76u + 4u * 121u + 3u));
    // The target starts with the same program and value counts, so the checking load does not
    // refuse it.
    BankManager loaded = make_bank(5, 121);
    ASSERT_EQ(load_bank_file(path, loaded, true), 0);
    EXPECT_EQ(loaded, saved);
}

TEST(BankFile, RecordLayout) {
    // A 70-character name checks truncation to the 64-byte name field; tag and extra size make the
    // header fields distinguishable.
    const ProgramSlot s = make_slot(std::string(70, 'x'), 2, 1, 0x01020304, 0.5f);
    std::vector<std::uint8_t> rec(static_cast<std::size_t>(s.get_serialized_size()));
    ASSERT_EQ(rec.size(), 76u + 8u + 1u);
    s.serialize(rec.data());
    EXPECT_EQ(basic::read_be32(rec.data()), 0x01020304u);
    EXPECT_EQ(basic::read_be16(rec.data() + 4), 64);
    EXPECT_EQ(basic::read_be16(rec.data() + 6), 2);
    EXPECT_EQ(basic::read_be32(rec.data() + 8), 1u);
    // Byte 12 + 62 is the 63rd name character, the last one kept before the terminating NUL.
    EXPECT_EQ(rec[12 + 62], 'x');
    EXPECT_EQ(rec[75], 0); // the name field always ends with NUL
    EXPECT_EQ(basic::read_be32(rec.data() + 76), 0x3f000000u); // 0.5f, big-endian
    ProgramSlot back;
    ASSERT_EQ(back.deserialize(rec.data(), rec.size()), 0);
    EXPECT_EQ(back.get_name(), std::string(63, 'x'));
}

TEST(BankFile, ARecordWithAnotherNameFieldOrValueCountIsReadByItsOwnCounts) {
    // Name field of 8 bytes, 3 values, no extra.
    std::vector<std::uint8_t> rec(12 + 8 + 12, 0);
    // Record header: tag 0 from the zero fill, name field of 8 at offset 4, 3 values at offset 6,
    // extra size 0 at offset 8; the name starts at 12 and values at 12 + 8.
    basic::write_be16(rec.data() + 4, 8);
    basic::write_be16(rec.data() + 6, 3);
    std::memcpy(rec.data() + 12, "Short", 5);
    for (int i = 0; i < 3; ++i)
        basic::write_be32(rec.data() + 20 + 4 * i,
                          std::bit_cast<std::uint32_t>(0.25f * static_cast<float>(i)));
    // A slot holding 121 values shows that deserialize replaces the value count rather than
    // keeping its own.
    ProgramSlot s = make_slot("Old", 121, 0, 0, 0.0f);
    ASSERT_EQ(s.deserialize(rec.data(), rec.size()), 0);
    EXPECT_EQ(s.get_name(), "Short");
    ASSERT_EQ(s.get_nbr_params(), 3);
    EXPECT_FLOAT_EQ(s.get_param(2), 0.5f);
    // A name that fills its field without a NUL stops at the field's end.
    std::memcpy(rec.data() + 12, "EightChr", 8);
    ASSERT_EQ(s.deserialize(rec.data(), rec.size()), 0);
    EXPECT_EQ(s.get_name(), "EightChr");
}

TEST(BankFile, EachFailureHasItsCodeAndChangesNothing) {
    ScratchDir dir;
    const BankManager eight = make_bank(8, 121);
    const std::string good = dir.file("good.pbk");
    // Saved from a fresh bank, not from eight, so the shared target copy is untouched by the save.
    ASSERT_EQ(save_bank_file(good, make_bank(8, 121)), 0);
    ASSERT_EQ(save_bank_file(dir.file("34.pbk"), make_bank(34, 121)), 0);
    ASSERT_EQ(save_bank_file(dir.file("120.pbk"), make_bank(8, 120)), 0);
    write_bytes(dir.file("tiny.pbk"), {'V', 'X', 'P'});
    auto magic = file_image(eight);
    magic[0] = 'W';
    write_bytes(dir.file("magic.pbk"), magic);
    auto cut = file_image(eight);
    cut.resize(cut.size() - 10);
    write_bytes(dir.file("cut.pbk"), cut);
    auto zero = file_image(eight);
    // Offset 8 is the image's program count; a bank of zero programs is refused only by the image
    // parser, so this case loads without the count check.
    basic::write_be32(zero.data() + 8, 0);
    write_bytes(dir.file("zero.pbk"), zero);

    struct Case {
        std::string path;
        bool check;
        int code;
    };
    const Case cases[] = {
        {dir.file("missing/none.pbk"), true, BankCannotOpen},
        {dir.file("tiny.pbk"), true, BankHeaderShort},
        {dir.file("magic.pbk"), true, BankBadMagic},
        {dir.file("cut.pbk"), true, BankFileShort},
        {dir.file("zero.pbk"), false, BankImageInvalid},
        {dir.file("34.pbk"), true, BankProgramCountDiffers},
        {dir.file("120.pbk"), true, BankParamCountDiffers},
    };
    for (const auto& c : cases) {
        // A fresh copy per case, compared afterwards, proves a failed load leaves the bank
        // untouched.
        BankManager target = eight;
        EXPECT_EQ(load_bank_file(c.path, target, c.check), c.code) << c.path;
        EXPECT_EQ(target, eight) << c.path;
    }
    BankManager target = eight;
    EXPECT_EQ(load_bank_file(dir.file("34.pbk"), target, false), 0); // without check it loads
    EXPECT_EQ(target.get_nbr_programs(), 34);
}

TEST(BankFile, WritesThatFailAreReported) {
    ScratchDir dir;
    EXPECT_EQ(save_bank_file(dir.file("no/such/dir.pbk"), make_bank(2, 4)), BankCannotOpen);
    // A full device takes the buffered header and refuses the image.
    EXPECT_EQ(save_bank_file("/dev/full", make_bank(40, 121)), BankImageWriteShort);
    // Program 1 gets 5 values while program 0 keeps 4, so the programs no longer share one record
    // size and the bank cannot be serialized.
    BankManager mixed = make_bank(2, 4);
    mixed.use_program(1).resize_params(5);
    EXPECT_EQ(save_bank_file(dir.file("mixed.pbk"), mixed), BankSerializeFailed);
}

// Damaged images: each must be refused with nothing changed, never read past its end.
TEST(BankImage, TruncatedAndCorruptedImagesAreRefused) {
    const BankManager bank = make_bank(3, 121, 2);
    const std::vector<std::uint8_t> img = image_of(bank);
    // With 3 programs the image is 8 header bytes plus three equal records: 3 programs of 121
    // values and 2 extra give 562 bytes each.
    const std::size_t rec = img.size() - 8 == 0 ? 0 : (img.size() - 8) / 3;
    struct Mutation {
        const char* what;
        std::size_t offset;
        std::uint32_t value;
        int width; // 4, 2, or 0 to truncate at offset
    };
    const Mutation cases[] = {
        {"no header", 4, 0, 0},
        {"header only", 8, 0, 0},
        {"last record cut", img.size() - 1, 0, 0},
        {"half a record", 8 + rec / 2, 0, 0},
        {"no programs", 0, 0, 4},
        {"more programs than bytes", 0, 4, 4},
        {"huge program count", 0, 0xffffffffu, 4},
        {"record size too large", 4, static_cast<std::uint32_t>(rec + 1), 4},
        {"record size zero", 4, 0, 4},
        {"record size huge", 4, 0xfffffff0u, 4},
        {"name field past the record", 8 + 4, 0xffff, 2},
        {"values past the record", 8 + 6, 0xffff, 2},
        {"extra past the record", 8 + 8, 0x7fffffffu, 4},
        {"record shorter than declared", 8 + rec + 6, 120, 2},
    };
    for (const auto& m : cases) {
        std::vector<std::uint8_t> bad = img;
        // Width 0 cuts the image at offset; widths 4 and 2 overwrite a big-endian field there.
        if (m.width == 0) bad.resize(m.offset);
        if (m.width == 4) basic::write_be32(bad.data() + m.offset, m.value);
        if (m.width == 2)
            basic::write_be16(bad.data() + m.offset, static_cast<std::uint16_t>(m.value));
        // A non-empty target with other counts makes any partial write visible in the comparison.
        BankManager target = make_bank(1, 5);
        const BankManager before = target;
        // A copy exactly as long as the damaged image: the sanitizers catch any read past it.
        std::vector<std::uint8_t> exact(bad.begin(), bad.end());
        EXPECT_EQ(parse_bank_image(exact.data(), exact.size(), target, false), BankImageInvalid)
            << m.what;
        EXPECT_EQ(target, before) << m.what;
    }
    // The undamaged image still parses into an empty bank and reproduces it, so the refusals above
    // come from the damage alone.
    BankManager target;
    EXPECT_EQ(parse_bank_image(img.data(), img.size(), target, false), 0);
    EXPECT_EQ(target, bank);
}

} // namespace
