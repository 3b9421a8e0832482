/*
 * Makes a private temporary folder and points XDG_CONFIG_HOME at it, remembering any earlier
 * value. close() restores or unsets the variable and deletes the folder; open() first closes any
 * earlier store.
 */
#include "render/private_store.h"

#include "dsp/algo.h"
#include "midi/midi_mgr.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace offline {

PrivateStore::~PrivateStore() {
    close();
}

bool PrivateStore::open(std::optional<int> nrpn_mode, std::string& error) {
    close();
    const char* tmp = std::getenv("TMPDIR");
    // A TMPDIR that is not absolute is ignored in favour of /tmp. mkdtemp replaces the XXXXXX in
    // place, which is why the pattern is a mutable string.
    std::string pattern = std::string(tmp != nullptr && tmp[0] == '/' ? tmp : "/tmp") +
                          "/moxidel-render-store-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) {
        error = "cannot make a private option store in " + pattern + ": " + std::strerror(errno);
        return false;
    }
    dir_ = pattern;
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME")) saved_ = xdg;
    ::setenv("XDG_CONFIG_HOME", dir_.c_str(), 1);
    // active_ is set before the NRPN step so that the step's failure path can close() and undo the
    // environment change.
    active_ = true;
    if (nrpn_mode) {
        // Written the way the plug-in's own setup menu writes it, under the plug-in's name.
        zevu::MidiMgr options;
        options.load_options(Algo().get_str_property("plugin_name"));
        if (!options.set_nrpn_mode(*nrpn_mode)) {
            error = "cannot store the NRPN mode in " + dir_;
            close();
            return false;
        }
    }
    return true;
}

void PrivateStore::close() {
    if (!active_) return;
    if (saved_)
        ::setenv("XDG_CONFIG_HOME", saved_->c_str(), 1);
    else
        ::unsetenv("XDG_CONFIG_HOME");
    saved_.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
    dir_.clear();
    active_ = false;
}

} // namespace offline
