/*
 * Tests the four web entries of the setup menu, which build a page address from a site address
 * read from the per-user store and hand it to the shell. With no address, an empty one, or one not
 * starting with http or https, the entries stay grayed and even a direct call opens nothing.
 * ShellRecorder collects the opened addresses instead of starting a browser.
 */
#include "setup_rig.h"

#include <gtest/gtest.h>

using namespace setup_test;

namespace {

const std::vector<std::string> WebEntries = {"Product info...", "Updates...", "Documentation...",
                                             "Presets..."};

diviva::MenuItem* find_entry(diviva::MenuList& menu, const std::string& label) {
    for (diviva::MenuNodeInterface* node : menu.get_children())
        if (node->get_label() == label) return dynamic_cast<diviva::MenuItem*>(node);
    return nullptr;
}

} // namespace

TEST(SetupWeb, WithoutTheMakersAddressTheEntriesAreGrayedAndOpenNothing) {
    SetupRig rig;
    diviva::MenuList* menu = rig.open_menu();
    ASSERT_NE(menu, nullptr);
    for (const std::string& label : WebEntries) {
        diviva::MenuItem* item = find_entry(*menu, label);
        ASSERT_NE(item, nullptr) << label;
        EXPECT_TRUE(item->is_grayed()) << label;
        // The listener is called despite the graying, to show it opens nothing on its own.
        rig.call(*item);
    }
    EXPECT_TRUE(rig.shell.urls.empty());
    // build_url yields an empty string when there is no address to build on.
    EXPECT_EQ(rig.jump.build_url(2), "");
    // An empty option is no address either.
    write_option(WebSiteJump::DefaultKeyPath, WebSiteJump::AddressValue, "");
    EXPECT_TRUE(find_entry(*rig.open_menu(), "Updates...")->is_grayed());
}

TEST(SetupWeb, EachEntryOpensItsPageOnTheMakersSite) {
    // All four entries share this query; Product info adds nothing, the others append their own
    // action.
    const std::string query = "jump.php?type=product&productid=2&version=308&skin=1";
    struct Case {
        std::string address;
        std::string entry;
        std::string url;
    };
    const Case cases[] = {
        {"https://veltrax.example/", "Product info...", "https://veltrax.example/" + query},
        {"https://veltrax.example/", "Updates...",
         "https://veltrax.example/" + query + "&action=update"},
        {"https://veltrax.example/", "Documentation...",
         "https://veltrax.example/" + query + "&action=documentation"},
        {"https://veltrax.example/", "Presets...",
         "https://veltrax.example/" + query + "&action=preset"},
        // The site's folder, given without its final slash.
        {"http://veltrax.example/plugins", "Product info...",
         "http://veltrax.example/plugins/" + query},
        {"HTTPS://VELTRAX.EXAMPLE", "Updates...",
         "HTTPS://VELTRAX.EXAMPLE/" + query + "&action=update"},
    };
    for (const Case& c : cases) {
        SetupRig rig;
        // The address is written after the rig is built and is still used by the choice that
        // follows.
        write_option(WebSiteJump::DefaultKeyPath, WebSiteJump::AddressValue, c.address);
        rig.choose({c.entry});
        EXPECT_EQ(rig.shell.urls, std::vector<std::string>{c.url}) << c.address << c.entry;
    }
}

TEST(SetupWeb, AddressesOtherThanHttpOrHttpsAreNeverOpened) {
    // Other schemes, a bare host without a scheme and an https address with a trailing newline are
    // all refused.
    for (const char* address :
         {"file:///etc/", "ftp://veltrax.example/", "javascript:alert(1)//", "C:\\Windows\\",
          "veltrax.example/", "https://veltrax.example/\n"}) {
        SetupRig rig;
        write_option(WebSiteJump::DefaultKeyPath, WebSiteJump::AddressValue, address);
        diviva::MenuList* menu = rig.open_menu();
        for (const std::string& label : WebEntries) {
            diviva::MenuItem* item = find_entry(*menu, label);
            EXPECT_TRUE(item->is_grayed()) << address << " " << label;
            rig.call(*item);
        }
        EXPECT_TRUE(rig.shell.urls.empty()) << address;
    }
}
