/*
 * Turns APIC picture bytes, from a named library resource or a caller's buffer, into one of four
 * picture classes. The header is read and checked, then the pixel data is located for the bytes
 * per pixel the format needs. The class is picked by whether the picture is opaque and whether it
 * is indexed. Any failed check gives null, as does a failed allocation.
 */
#include "gui/pic_data_factory.h"

#include "gui/alpha_pic_data24.h"
#include "gui/alpha_pic_data8.h"
#include "gui/apic_image.h"
#include "gui/pic_data24.h"
#include "gui/pic_data8.h"
#include "sys/resources.h"

#include <new>

namespace diviva {

const PicDataFactory& PicDataFactory::instance() {
    // One factory for the whole program, built on first use.
    static const PicDataFactory factory;
    return factory;
}

std::unique_ptr<PicDataInterface> PicDataFactory::create(const char* name) const {
    const sys::Resource r = sys::get_resource(name, "APIC");
    // A missing resource gives null before any header is read.
    if (r.data == nullptr) return nullptr;
    return create(std::span<const std::uint8_t>(r.data, r.size));
}

std::unique_ptr<PicDataInterface>
PicDataFactory::create(std::span<const std::uint8_t> image) const {
    const std::optional<ApicHeader> h = read_apic_header(image);
    if (!h || !has_usable_header(*h, image.size())) return nullptr;
    if (h->bits_per_pixel != 8 && h->bits_per_pixel != 24) return nullptr;
    if (h->bits_per_pixel == 8 && (h->palette_count < 0 || h->palette_count > 256)) return nullptr;
    if (h->kind != ApicHeader::Opaque && h->kind != ApicHeader::WithAlpha) return nullptr;

    const bool opaque = h->kind == ApicHeader::Opaque;
    const bool indexed = h->bits_per_pixel == 8;
    int bytes_per_pixel = 4;
    // 24-bit pictures take four bytes a pixel. Indexed pictures take one byte, or two when the
    // picture has alpha.
    if (indexed) bytes_per_pixel = opaque ? 1 : 2;
    const std::optional<ApicData> d =
        locate_apic_data(image, *h, bytes_per_pixel, indexed, h->height);
    if (!d) return nullptr;

    PicDataInterface* pic = nullptr;
    if (opaque && indexed)
        pic = new (std::nothrow) PicData8(d->size, d->pixels, d->palette);
    else if (opaque)
        pic = new (std::nothrow) PicData24(d->size, d->pixels);
    else if (indexed)
        pic = new (std::nothrow) AlphaPicData8(d->size, d->pixels, d->palette);
    else
        pic = new (std::nothrow) AlphaPicData24(d->size, d->pixels);
    // Allocation is nothrow, so a failed new leaves pic null and the result empty rather than
    // throwing.
    return std::unique_ptr<PicDataInterface>(pic);
}

} // namespace diviva
