/*
 * Reads and writes bank files: four magic bytes, the image size as a big-endian 32-bit word, then
 * the bank image. Loads from a file or an in-memory file image check the header and end in
 * parse_bank_image, which builds the bank aside and moves it into the target only on success.
 * Saving writes the header, then the serialized bank.
 */
#include "presets/bank_file.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace zevu {

namespace {

// unique_ptr never calls its deleter on null, so a failed fopen needs no check here, and every
// early return closes an open file.
struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

} // namespace

int parse_bank_image(const std::uint8_t* image, std::size_t size, BankManager& target, bool check) {
    BankManager loaded;
    if (loaded.deserialize(image, size) != 0) return BankImageInvalid;
    if (check) {
        // Counts are compared only when asked; index i stays in range for target because the
        // program counts matched first.
        if (loaded.get_nbr_programs() != target.get_nbr_programs()) return BankProgramCountDiffers;
        for (int i = 0; i < loaded.get_nbr_programs(); ++i)
            if (loaded.use_program(i).get_nbr_params() != target.use_program(i).get_nbr_params())
                return BankParamCountDiffers;
    }
    target = std::move(loaded);
    return 0;
}

int parse_bank_file_image(const std::uint8_t* bytes, std::size_t size, BankManager& target,
                          bool check) {
    if (bytes == nullptr || size < 8) return BankHeaderShort;
    if (std::memcmp(bytes, BankMagic, 4) != 0) return BankBadMagic;
    const std::size_t body = basic::read_be32(bytes + 4);
    // After the check above, size - 8 cannot wrap. With size 100 a body of up to 92 passes, and
    // bytes after the body are ignored.
    if (body > size - 8) return BankFileShort;
    return parse_bank_image(bytes + 8, body, target, check);
}

int load_bank_file(const std::string& path, BankManager& target, bool check) {
    File f(std::fopen(path.c_str(), "rb"));
    if (!f) return BankCannotOpen;
    std::uint8_t header[8];
    if (std::fread(header, 1, 8, f.get()) != 8) return BankHeaderShort;
    if (std::memcmp(header, BankMagic, 4) != 0) return BankBadMagic;
    const std::size_t size = basic::read_be32(header + 4);
    // Read in steps: a header claiming gigabytes must not make us allocate them up front.
    std::vector<std::uint8_t> image;
    // Steps of 65536 bytes: a 150000-byte image reads as 65536, 65536 and 18928, and a file
    // shorter than its header claims fails at the first short read.
    constexpr std::size_t step = 1 << 16;
    while (image.size() < size) {
        const std::size_t want = std::min(step, size - image.size());
        const std::size_t at = image.size();
        image.resize(at + want);
        const std::size_t got = std::fread(image.data() + at, 1, want, f.get());
        if (got != want) return BankFileShort;
    }
    return parse_bank_image(image.data(), image.size(), target, check);
}

int save_bank_file(const std::string& path, const BankManager& bank) {
    File f(std::fopen(path.c_str(), "wb"));
    if (!f) return BankCannotOpen;
    const auto size = static_cast<std::uint32_t>(bank.get_serialized_size());
    std::uint8_t header[8];
    std::memcpy(header, BankMagic, 4);
    basic::write_be32(header + 4, size);
    if (std::fwrite(header, 1, 8, f.get()) != 8) return BankHeaderWriteFailed;
    std::vector<std::uint8_t> image(size, 0);
    if (bank.serialize(image.data()) != 0) return BankSerializeFailed;
    if (std::fwrite(image.data(), 1, image.size(), f.get()) != image.size())
        return BankImageWriteShort;
    // Released so the closer does not close it again, and closed here so that a failure to flush
    // buffered data at close is reported.
    if (std::fclose(f.release()) != 0) return BankImageWriteShort;
    return 0;
}

} // namespace zevu
