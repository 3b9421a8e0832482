#pragma once

#include "editor/skin_table.h"

#include <string_view>

namespace skin {

// The skin table's entry of that name; throws when there is none.
const SkinPicture& find_picture(std::string_view name);

} // namespace skin
