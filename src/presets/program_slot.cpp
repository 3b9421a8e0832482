/*
 * Reads and writes one program record: a 12-byte header, the name, each value as the bits of a
 * float, then the extra bytes. The header holds the tag, the name length and value count as
 * big-endian 16-bit words, and the extra size. record_size lets a bank check a record's declared
 * length before deserialize decodes it. deserialize takes the record's own lengths, while
 * serialize always writes a 64-byte name field.
 */
#include "presets/program_slot.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace zevu {

std::size_t ProgramSlot::record_size(const std::uint8_t* src, std::size_t available) {
    if (src == nullptr || available < static_cast<std::size_t>(HeaderSize)) return 0;
    const std::size_t name_len = basic::read_be16(src + 4);
    const std::size_t count = basic::read_be16(src + 6);
    const std::size_t extra = basic::read_be32(src + 8);
    // E.g. a 64-byte name, 3 values and no extra give 12 + 64 + 12 + 0 = 88.
    return HeaderSize + name_len + 4 * count + extra;
}

int ProgramSlot::deserialize(const std::uint8_t* src, std::size_t available) {
    const std::size_t size = record_size(src, available);
    if (size == 0 || size > available) return -1;
    const std::size_t name_len = basic::read_be16(src + 4);
    const int count = basic::read_be16(src + 6);
    const std::uint32_t extra = basic::read_be32(src + 8);

    const char* name = reinterpret_cast<const char*>(src + HeaderSize);
    std::vector<float> params(static_cast<std::size_t>(count));
    const std::uint8_t* values = src + HeaderSize + name_len;
    for (int i = 0; i < count; ++i)
        params[static_cast<std::size_t>(i)] =
            std::bit_cast<float>(basic::read_be32(values + 4 * i));
    const std::uint8_t* extra_bytes = values + 4 * static_cast<std::size_t>(count);

    tag_ = basic::read_be32(src);
    // strnlen stops at the first zero byte inside the field, so padding is dropped.
    name_.assign(name, strnlen(name, name_len));
    params_ = std::move(params);
    extra_.assign(extra_bytes, extra_bytes + extra);
    return 0;
}

int ProgramSlot::get_serialized_size() const {
    // Independent of the name's length, so slots with equal value and extra counts have equal
    // records, as a bank needs.
    return HeaderSize + NameField + 4 * get_nbr_params() + get_extra_size();
}

int ProgramSlot::serialize(std::uint8_t* dst) const {
    basic::write_be32(dst, tag_);
    basic::write_be16(dst + 4, NameField);
    basic::write_be16(dst + 6, static_cast<std::uint16_t>(params_.size()));
    basic::write_be32(dst + 8, static_cast<std::uint32_t>(extra_.size()));
    std::uint8_t* name = dst + HeaderSize;
    std::memset(name, 0, NameField);
    // At most 63 name bytes, so the field always keeps a zero terminator.
    std::memcpy(name, name_.data(), std::min<std::size_t>(name_.size(), NameField - 1));
    std::uint8_t* values = name + NameField;
    for (std::size_t i = 0; i < params_.size(); ++i)
        basic::write_be32(values + 4 * i, std::bit_cast<std::uint32_t>(params_[i]));
    if (!extra_.empty()) std::memcpy(values + 4 * params_.size(), extra_.data(), extra_.size());
    return 0;
}

} // namespace zevu
