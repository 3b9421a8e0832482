#include "editor/web_site_jump.h"

#include "sys/persistent_key_list.h"

#include <cstdio>
#include <stdexcept>

std::string WebSiteJump::read_address() const {
    try {
        // Opened without creating it: looking for an option leaves no trace in the store.
        sys::PersistentKeyList store(key_path_, false);
        std::string address;
        if (store.read_value(AddressValue, address) == 0) return address;
    } catch (const std::runtime_error&) {
        // No such key yet: no address.
    }
    return {};
}

std::string WebSiteJump::build_url(int action_code) {
    url_ = read_address();
    if (url_.empty()) return url_;
    // The option names the site, with or without its final slash; the page sits below it.
    if (url_.back() != '/') url_ += '/';
    url_ += "jump.php?type=product&";
    char query[64];
    std::snprintf(query, sizeof query, "productid=%ld&version=%d", ProductId, PackedVersion);
    url_ += query;
    url_ += "&skin=";
    url_ += Skin;
    if (const std::string action = get_action(action_code); !action.empty()) {
        url_ += '&';
        url_ += action;
    }
    return url_;
}

std::string WebSiteJump::get_action(int action_code) {
    switch (action_code) {
    case 3: return "action=update";
    case 4: return "action=preset";
    case 5: return "action=documentation";
    default: return {};
    }
}
