/*
 * Loads a bank from a "VXPB" resource holding a whole file image, header included, without the
 * count check.
 */
#include "presets/bank_file.h"
#include "sys/resources.h"

namespace zevu {

int load_bank_resource(const char* name, BankManager& target) {
    const sys::Resource r = sys::get_resource(name, BankResourceType);
    if (r.data == nullptr) return BankResourceMissing;
    return parse_bank_file_image(r.data, r.size, target, false);
}

} // namespace zevu
