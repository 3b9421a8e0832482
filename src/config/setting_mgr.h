#pragma once

#include "config/setting_mgr_interface.h"
#include "framework/dsp_interface.h"

namespace zevu {

// The plug-in's settings manager: one section named after the plug-in, with its version.
class SettingMgr : public basic::SettingMgrInterface {
public:
    static constexpr int OtherSection = -3071;

    int init(DspInterface* algo);
    const std::string& get_section_name() const { return section_; }
    const std::string& get_version() const { return version_; }

    void check_root(basic::ConfKeyMulti& root, const std::string& path, int& error) override;
    void before_write(basic::ConfKeyMulti& root, const std::string& path, int& error) override;

private:
    DspInterface* algo_ = nullptr;
    std::string section_;
    std::string version_;
};

} // namespace zevu
