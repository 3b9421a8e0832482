#pragma once

#include <cstddef>
#include <cstdint>

namespace basic {

// An object that writes itself into, and rebuilds itself from, a byte image. Images come from
// files, resources and host chunks, any of which may be damaged: the reader is told how many
// bytes it may read and refuses an image that claims more.
//
// Threads: images are read and written on the thread that owns the object at that moment (host
// chunk calls, editor bank files, resources at start-up), never on the audio thread, while audio
// is processed too: the audio path reads no program or bank.
class SerializableInterface {
public:
    // The owner's thread.
    virtual ~SerializableInterface() = default;

    // Owner's thread, not the audio thread; allocates (builds the new state before taking it).
    // 0 on success; anything else leaves the object as it was.
    virtual int deserialize(const std::uint8_t* src, std::size_t available) = 0;
    // Owner's thread; no allocation: writes get_serialized_size() bytes into dst. 0 on success.
    virtual int serialize(std::uint8_t* dst) const = 0;
    // Owner's thread; no allocation.
    virtual int get_serialized_size() const = 0;
};

// Big-endian words, the byte order of every image.
inline std::uint32_t read_be32(const std::uint8_t* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
           std::uint32_t{p[3]};
}
inline std::uint16_t read_be16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>((p[0] << 8) | p[1]);
}
inline void write_be32(std::uint8_t* p, std::uint32_t v) {
    p[0] = static_cast<std::uint8_t>(v >> 24);
    p[1] = static_cast<std::uint8_t>(v >> 16);
    p[2] = static_cast<std::uint8_t>(v >> 8);
    p[3] = static_cast<std::uint8_t>(v);
}
inline void write_be16(std::uint8_t* p, std::uint16_t v) {
    p[0] = static_cast<std::uint8_t>(v >> 8);
    p[1] = static_cast<std::uint8_t>(v);
}

} // namespace basic
