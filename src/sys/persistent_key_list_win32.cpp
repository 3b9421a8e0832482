/*
 * Keeps the store in the registry under HKEY_CURRENT_USER\Software. The constructor opens
 * Software, then opens or creates each path element under the previous key. It pushes every
 * handle, so the last one serves read_value and write_value, and all of them are closed in reverse
 * order.
 */
#include "sys/persistent_key_list.h"

#include <windows.h>

#include <stdexcept>

namespace sys {

struct PersistentKeyList::Impl {
    std::vector<HKEY> keys;
};

PersistentKeyList::PersistentKeyList(const std::string& path, bool create)
    : impl_(std::make_unique<Impl>()) {
    const std::vector<std::string> elements = split_path(path);
    HKEY software = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, "Software", 0, KEY_READ | KEY_WRITE, &software) !=
        ERROR_SUCCESS)
        throw std::runtime_error(
            "sys::PersistentKeyList::PersistentKeyList () : Cannot open path.");
    impl_->keys.push_back(software);
    for (const std::string& e : elements) {
        HKEY next = nullptr;
        LONG r = 0;
        if (create)
            r = RegCreateKeyExA(impl_->keys.back(), e.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                                KEY_READ | KEY_WRITE, nullptr, &next, nullptr);
        else
            r = RegOpenKeyExA(impl_->keys.back(), e.c_str(), 0, KEY_READ | KEY_WRITE, &next);
        // A throwing constructor runs no destructor, so the handles opened so far are closed here.
        if (r != ERROR_SUCCESS) {
            for (auto it = impl_->keys.rbegin(); it != impl_->keys.rend(); ++it)
                RegCloseKey(*it);
            impl_->keys.clear();
            throw std::runtime_error(
                create ? "sys::PersistentKeyList::PersistentKeyList () : Cannot create path."
                       : "sys::PersistentKeyList::PersistentKeyList () : Cannot open path.");
        }
        impl_->keys.push_back(next);
    }
}

PersistentKeyList::~PersistentKeyList() {
    for (auto it = impl_->keys.rbegin(); it != impl_->keys.rend(); ++it)
        RegCloseKey(*it);
}

int PersistentKeyList::read_value(const std::string& name, std::string& value) {
    value.clear();
    char buffer[MaxValue] = {};
    // At most 1023 bytes; a longer value fails with ERROR_MORE_DATA and reads as -1.
    DWORD size = sizeof(buffer);
    DWORD type = 0;
    if (RegQueryValueExA(impl_->keys.back(), name.c_str(), nullptr, &type,
                         reinterpret_cast<BYTE*>(buffer), &size) != ERROR_SUCCESS ||
        type != REG_SZ)
        return -1;
    // The stored bytes may or may not end in a terminator; strnlen within size handles both.
    value.assign(buffer, strnlen(buffer, size));
    return 0;
}

int PersistentKeyList::write_value(const std::string& name, const std::string& value) {
    // value.size() + 1 stores the terminator along with the string, as REG_SZ data carries it.
    return RegSetValueExA(impl_->keys.back(), name.c_str(), 0, REG_SZ,
                          reinterpret_cast<const BYTE*>(value.c_str()),
                          static_cast<DWORD>(value.size() + 1)) == ERROR_SUCCESS
               ? 0
               : -1;
}

} // namespace sys
