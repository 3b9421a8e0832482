#pragma once

#include <memory>
#include <string>
#include <vector>

namespace sys {

// A per-user store of string values under a path of keys ("Veltrax/Moxidel"): the registry
// under HKEY_CURRENT_USER\Software on Windows, a folder tree under $XDG_CONFIG_HOME elsewhere.
// Path elements never leave the store: empty, "." and ".." elements and separators are refused.
class PersistentKeyList {
public:
    static constexpr std::size_t MaxValue = 1023;

    // Opens the path, creating what is missing when `create`; throws std::runtime_error
    // ("Cannot open path." / "Cannot create path.") otherwise.
    PersistentKeyList(const std::string& path, bool create);
    ~PersistentKeyList();
    PersistentKeyList(const PersistentKeyList&) = delete;
    PersistentKeyList& operator=(const PersistentKeyList&) = delete;

    // 0 with the stored string, or -1 with an empty value (no such value, or too long).
    int read_value(const std::string& name, std::string& value);
    int write_value(const std::string& name, const std::string& value);

    // The elements of a path, or an exception when one could escape the store.
    static std::vector<std::string> split_path(const std::string& path);
    static bool valid_element(const std::string& element);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace sys
