/*
 * Keeps the store as folders under the user's configuration folder, with one file per value. The
 * constructor validates the path, makes sure the root exists, then walks or creates each element's
 * folder and keeps the last one. Writes go to a temporary file that is renamed over the value.
 */
#include "sys/persistent_key_list.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <unistd.h>

namespace sys {

namespace fs = std::filesystem;

// Each key is a folder and each value a file holding the string; the root stands for
// HKEY_CURRENT_USER\Software.
struct PersistentKeyList::Impl {
    fs::path dir;
};

namespace {

fs::path store_root() {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    // Only an absolute XDG_CONFIG_HOME is used. Otherwise the root is HOME/.config, so "Veltrax"
    // lands in ~/.config/moxidel-store/Software/Veltrax.
    if (xdg != nullptr && xdg[0] == '/') return fs::path(xdg) / "moxidel-store" / "Software";
    const char* home = std::getenv("HOME");
    if (home == nullptr || home[0] != '/')
        throw std::runtime_error(
            "sys::PersistentKeyList::PersistentKeyList () : Cannot open path.");
    return fs::path(home) / ".config" / "moxidel-store" / "Software";
}

} // namespace

PersistentKeyList::PersistentKeyList(const std::string& path, bool create)
    : impl_(std::make_unique<Impl>()) {
    const std::vector<std::string> elements = split_path(path);
    fs::path dir = store_root();
    std::error_code ec;
    // The root is made even without `create`. Errors go to ec rather than being thrown, and
    // is_directory below decides, which also accepts a root that already existed.
    fs::create_directories(dir, ec);
    if (!fs::is_directory(dir))
        throw std::runtime_error(
            "sys::PersistentKeyList::PersistentKeyList () : Cannot open path.");
    for (const std::string& e : elements) {
        dir /= e;
        if (create) {
            // An existing folder is fine: is_directory is the test, not the return value or ec.
            fs::create_directory(dir, ec);
            if (!fs::is_directory(dir))
                throw std::runtime_error(
                    "sys::PersistentKeyList::PersistentKeyList () : Cannot create path.");
        } else if (!fs::is_directory(dir)) {
            throw std::runtime_error(
                "sys::PersistentKeyList::PersistentKeyList () : Cannot open path.");
        }
    }
    impl_->dir = dir;
}

PersistentKeyList::~PersistentKeyList() = default;

int PersistentKeyList::read_value(const std::string& name, std::string& value) {
    value.clear();
    if (!valid_element(name)) return -1;
    std::ifstream in(impl_->dir / name, std::ios::binary);
    if (!in) return -1;
    // One byte past MaxValue is read, so an overlong file shows itself by its count.
    std::string text(MaxValue + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    const auto got = static_cast<std::size_t>(in.gcount());
    // E.g. a 1023-byte file is refused, while a 1022-byte one is read whole.
    if (got > MaxValue - 1) return -1; // with its terminator it would not fit the buffer
    value.assign(text.data(), got);
    return 0;
}

int PersistentKeyList::write_value(const std::string& name, const std::string& value) {
    if (!valid_element(name)) return -1;
    // Written aside and renamed over: a reader sees the old value or the new, never half.
    const fs::path target = impl_->dir / name;
    // The process id keeps two processes writing the same value from sharing a temporary file; the
    // leading dot hides the file.
    const fs::path temp = impl_->dir / ("." + name + ".tmp" + std::to_string(::getpid()));
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) return -1;
        out.write(value.data(), static_cast<std::streamsize>(value.size()));
        out.close();
        if (!out) {
            std::remove(temp.c_str());
            return -1;
        }
    }
    std::error_code ec;
    fs::rename(temp, target, ec);
    if (ec) {
        // On a failed rename the temporary file is removed and the old value stays.
        fs::remove(temp, ec);
        return -1;
    }
    return 0;
}

} // namespace sys
