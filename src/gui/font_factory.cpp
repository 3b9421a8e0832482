#include "gui/font_factory.h"

#include "gui/apic_image.h"
#include "gui/multicolor_font.h"
#include "gui/unicolor_font.h"
#include "sys/resources.h"

#include <new>

namespace diviva {

const FontFactory& FontFactory::instance() {
    static const FontFactory factory;
    return factory;
}

std::unique_ptr<FontInterface> FontFactory::create(const char* name) const {
    const sys::Resource r = sys::get_resource(name, "APIC");
    if (r.data == nullptr) return nullptr;
    return create(std::span<const std::uint8_t>(r.data, r.size));
}

std::unique_ptr<FontInterface> FontFactory::create(std::span<const std::uint8_t> image) const {
    const std::optional<ApicHeader> h = read_apic_header(image);
    if (!h || !has_usable_header(*h, image.size())) return nullptr;
    if (h->bits_per_pixel != 0 && h->bits_per_pixel != 8) return nullptr;
    if (h->bits_per_pixel == 8 && (h->palette_count < 0 || h->palette_count > 256)) return nullptr;
    // The glyph table comes from the bottom row: a font needs one.
    if (h->height < 1) return nullptr;

    try {
        if (h->kind == ApicHeader::WithAlpha && h->bits_per_pixel == 8) {
            // The separator row is never drawn: its bytes need not be palette indices.
            const std::optional<ApicData> d = locate_apic_data(image, *h, 2, true, h->height - 1);
            if (!d) return nullptr;
            return std::unique_ptr<FontInterface>(
                new MulticolorFont(d->size, d->pixels, d->palette));
        }
        if (h->kind == ApicHeader::Unicolor && h->bits_per_pixel == 0) {
            const std::optional<ApicData> d = locate_apic_data(image, *h, 1, false, 0);
            if (!d) return nullptr;
            return std::unique_ptr<FontInterface>(new UnicolorFont(d->size, d->pixels));
        }
    } catch (const std::bad_alloc&) {
        // The glyph table could not be built.
    }
    return nullptr;
}

} // namespace diviva
