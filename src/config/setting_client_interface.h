#pragma once

#include "config/conf_key.h"

namespace basic {

// A component with settings: it adds its own keys under the root when settings are saved and
// looks them up when they are loaded, leaving itself unchanged when it finds nothing of its own.
// Settings are saved and loaded on the editor thread, on the user's request, while audio runs.
class SettingClientInterface {
public:
    // The owner's thread; the settings manager does not own its clients.
    virtual ~SettingClientInterface() = default;
    // Editor thread, may run while processing; allocates (the keys). 0 on success.
    virtual int write_settings(ConfKeyMulti& root) = 0;
    // Editor thread, may run while processing; allocates, may wait briefly for the audio thread
    // (a MIDI device or map being replaced). 0 on success.
    virtual int read_settings(ConfKeyMulti& root) = 0;
};

} // namespace basic
