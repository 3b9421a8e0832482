#pragma once

#include <optional>
#include <string>

namespace offline {

// A per-user option store of the renderer's own, empty but for what the command line sets,
// in place of the user's while it lives: the plug-in reads its options (the NRPN order) from
// the store when it opens, and a render must not depend on whose machine runs it. It points
// the store's location (XDG_CONFIG_HOME) at a private temporary folder and puts everything
// back, folder removed, when destroyed. The plug-in reads the store only while it opens, so
// the store need only outlive that. Main thread, before other threads start; allocates.
class PrivateStore {
public:
    PrivateStore() = default;
    ~PrivateStore();
    PrivateStore(const PrivateStore&) = delete;
    PrivateStore& operator=(const PrivateStore&) = delete;

    // Creates the folder, and with a mode stores it as the plug-in's "NRPN Compatibility".
    // False with a one-line message when the folder cannot be made.
    bool open(std::optional<int> nrpn_mode, std::string& error);
    // Removes the folder and restores the user's location.
    void close();

private:
    std::string dir_;
    std::optional<std::string> saved_;
    bool active_ = false;
};

} // namespace offline
