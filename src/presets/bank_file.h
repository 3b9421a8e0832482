#pragma once

#include "presets/bank_manager.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace zevu {

// Bank files, bank resources and bank images. Every function answers 0 or one of these codes
// and leaves the target bank as it was on any failure.
enum BankFileCode {
    BankResourceMissing = -1,
    BankCannotOpen = -1002,
    BankHeaderWriteFailed = -1004,
    BankHeaderShort = -1005,
    BankSerializeFailed = -1006,
    BankImageInvalid = -1007,
    BankImageWriteShort = -1008,
    BankFileShort = -1009,
    BankBadMagic = -1010,
    BankProgramCountDiffers = -1011,
    BankParamCountDiffers = -1012,
};

// The file type: "VXPB", the image size, the image.
inline constexpr char BankMagic[4] = {'V', 'X', 'P', 'B'};
inline constexpr const char* BankResourceType = "VXPB";
inline constexpr const char* BankFileExtension = "pbk";

// With `check`, the image must have the target's program count and, program by program, its
// parameter counts.
int parse_bank_image(const std::uint8_t* image, std::size_t size, BankManager& target, bool check);
// A whole file image (magic, size, bank image) in memory, as resources hold it.
int parse_bank_file_image(const std::uint8_t* bytes, std::size_t size, BankManager& target,
                          bool check);
int load_bank_file(const std::string& path, BankManager& target, bool check);
int save_bank_file(const std::string& path, const BankManager& bank);
// One of the library's own "VXPB" resources, without `check`.
int load_bank_resource(const char* name, BankManager& target);

} // namespace zevu
