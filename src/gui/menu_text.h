#pragma once

#include <cstddef>
#include <string>

namespace diviva {

// The texts a popup shows for the menu model's labels, platform aside.

// Longest item text a popup entry takes, in bytes.
inline constexpr std::size_t MenuTextLimit = 127;

// Any thread; allocates. Every "&" doubled, so that it shows rather than marking a shortcut
// key; cut to `limit` bytes without splitting a doubled pair.
std::string menu_label_text(const std::string& label, std::size_t limit = MenuTextLimit);

// Any thread; allocates. A title line: the label inside a rule of 40 minus signs, "--- Label ---".
std::string menu_title_text(const std::string& label);

} // namespace diviva
