#pragma once

#include "config/setting_client_interface.h"

#include <deque>
#include <string>

namespace basic {

// Saves every client's settings into one settings file and loads them back, in registration
// order. The hooks let a manager name and check its section.
class SettingMgrInterface {
public:
    enum Error {
        WriteTextFailed = -1015,
        NoChildren = -1016,
        WriteFileFailed = -1017,
        CannotCreateFile = -1018,
        ReadFailed = -1019,
        CannotOpenFile = -1020,
        // A text that does not parse gives the reader's code plus this.
        ParseOffset = -1024,
    };

    virtual ~SettingMgrInterface() = default;

    virtual void check_root(ConfKeyMulti&, const std::string&, int&) {}
    virtual void after_read(ConfKeyMulti&, const std::string&, int&) {}
    virtual void before_write(ConfKeyMulti&, const std::string&, int&) {}
    virtual void after_write(ConfKeyMulti&, const std::string&, int&) {}

    void add_client(SettingClientInterface* client) { clients_.push_back(client); }
    int load_settings(const std::string& path);
    // Writes a temporary file beside the target and renames it over: a failed save never
    // leaves a half-written file in place of a good one.
    int save_settings(const std::string& path);

private:
    std::deque<SettingClientInterface*> clients_;
};

} // namespace basic
