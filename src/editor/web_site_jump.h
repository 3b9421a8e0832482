#pragma once

#include "editor/web_site_jump_interface.h"

#include <string>

// The product's pages on the maker's site. The product has no site of its own yet, so the
// maker's address is a per-user option in the persistent store, empty until someone sets it;
// every address is built from the option as it is at that moment.
class WebSiteJump : public zevu::WebSiteJumpInterface {
public:
    static constexpr const char* DefaultKeyPath = "Veltrax/Moxidel";
    static constexpr const char* AddressValue = "Web Address";
    static constexpr long ProductId = 2;
    // The version 1.34 with its decimal digits read as hexadecimal ones (0x134).
    static constexpr int PackedVersion = 0x134;
    static constexpr const char* Skin = "1";

    // Editor thread (while the editor is built); allocates.
    explicit WebSiteJump(std::string key_path = DefaultKeyPath) : key_path_(std::move(key_path)) {}

    // Editor thread; reads the store (blocks on I/O), allocates. Empty while the address option
    // is empty or cannot be read.
    std::string build_url(int action_code) override;
    // Editor thread; allocates.
    std::string get_action(int action_code) override;

    // Editor thread; reads the store (blocks on I/O), allocates: the maker's address, or empty.
    std::string read_address() const;
    // Editor thread; wait-free: the last address built, empty when there was none.
    const std::string& get_url() const { return url_; }

private:
    std::string key_path_;
    std::string url_;
};
