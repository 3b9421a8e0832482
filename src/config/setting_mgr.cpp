/*
 * Gives the settings file one section named after the plug-in. init must run first: it derives the
 * section name and version text once. before_write stamps both on the saved root, and check_root
 * refuses a loaded root named otherwise.
 */
#include "config/setting_mgr.h"

#include "framework/text_buffer.h"

namespace zevu {

int SettingMgr::init(DspInterface* algo) {
    algo_ = algo;
    section_ = algo->get_str_property("plugin_name");
    // Non-alphanumerics become underscores: "My Plug-in" gives "My_Plug_in_config_section".
    for (char& c : section_) {
        const bool alnum =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!alnum) c = '_';
    }
    section_ += "_config_section";
    version_ = format_fixed(algo->get_num_property("plugin_version"), 2);
    return 0;
}

void SettingMgr::check_root(basic::ConfKeyMulti& root, const std::string&, int& error) {
    if (error == 0 && root.get_name() != section_) error = OtherSection;
}

void SettingMgr::before_write(basic::ConfKeyMulti& root, const std::string&, int& error) {
    if (error != 0) return;
    root.set_name(section_);
    root.add_key(std::make_unique<basic::ConfKeyData>("version", version_));
}

} // namespace zevu
