#pragma once

#include <string>

namespace zevu {

// Builds the addresses of the maker's pages for this product, by action code: 2 product page,
// 3 updates, 4 presets, 5 documentation.
class WebSiteJumpInterface {
public:
    // Editor thread or shutdown.
    virtual ~WebSiteJumpInterface() = default;
    // Editor thread; allocates, may read the per-user store (blocks on I/O). The page's address,
    // or empty when the maker's address is unknown.
    virtual std::string build_url(int action_code) = 0;
    // Editor thread; allocates. The query's action part for a code, empty for none.
    virtual std::string get_action(int action_code) = 0;
};

} // namespace zevu
