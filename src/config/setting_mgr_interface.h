#pragma once

#include "config/setting_client_interface.h"

#include <deque>
#include <string>

namespace basic {

// Saves every client's settings into one settings file and loads them back, in registration
// order. The hooks let a manager name and check its section. Everything runs on the editor
// thread (clients are added while the editor is built), never on the audio thread.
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

    // Editor thread or shutdown.
    virtual ~SettingMgrInterface() = default;

    // Editor thread, while loading, before any client reads; may allocate.
    virtual void check_root(ConfKeyMulti&, const std::string&, int&) {}
    // Editor thread, while loading, after every client read; may allocate.
    virtual void after_read(ConfKeyMulti&, const std::string&, int&) {}
    // Editor thread, while saving, before any client writes; may allocate.
    virtual void before_write(ConfKeyMulti&, const std::string&, int&) {}
    // Editor thread, while saving, after every client wrote; may allocate.
    virtual void after_write(ConfKeyMulti&, const std::string&, int&) {}

    // Editor thread (or start-up) while the editor is built; allocates; the client is not owned.
    void add_client(SettingClientInterface* client) { clients_.push_back(client); }
    // Editor thread, may run while processing; reads the file (blocks on I/O) and allocates.
    int load_settings(const std::string& path);
    // Editor thread, may run while processing; writes the file (blocks on I/O) and allocates.
    // Writes a temporary file beside the target and renames it over: a failed save never
    // leaves a half-written file in place of a good one.
    int save_settings(const std::string& path);

private:
    std::deque<SettingClientInterface*> clients_; // not owned
};

} // namespace basic
