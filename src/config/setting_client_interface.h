#pragma once

#include "config/conf_key.h"

namespace basic {

// A component with settings: it adds its own keys under the root when settings are saved and
// looks them up when they are loaded, leaving itself unchanged when it finds nothing of its own.
class SettingClientInterface {
public:
    virtual ~SettingClientInterface() = default;
    virtual int write_settings(ConfKeyMulti& root) = 0;
    virtual int read_settings(ConfKeyMulti& root) = 0;
};

} // namespace basic
