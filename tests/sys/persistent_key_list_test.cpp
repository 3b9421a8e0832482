/*
 * Exercises the per-user key store: creating a key path, reopening it, reading and overwriting
 * values, and refusing missing keys, overlong values and paths that leave the store. Also covers
 * the check that decides which addresses open_url will open.
 */
#include "sys/persistent_key_list.h"
#include "sys/simple_message_box.h"

#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>
#include <string>

namespace {

// A key path of its own per run, under the test's own vendor folder.
std::string unique_path(const char* leaf) {
    // A fresh stamp per run stops the refuse-without-create check from finding a path that an
    // earlier run created.
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    return "VeltraxTest/" + std::string(leaf) + std::to_string(stamp);
}

TEST(PersistentKeyList, CreatedReopenedAndRefusedWithoutCreate) {
    const std::string path = unique_path("Store");
    EXPECT_THROW(sys::PersistentKeyList(path, false), std::runtime_error);
    {
        sys::PersistentKeyList store(path, true);
        EXPECT_EQ(store.write_value("Autobind Mode", "1"), 0);
        EXPECT_EQ(store.write_value("NRPN Compatibility", "0"), 0);
    }
    sys::PersistentKeyList again(path, false);
    std::string value = "x";
    EXPECT_EQ(again.read_value("Autobind Mode", value), 0);
    EXPECT_EQ(value, "1");
    EXPECT_EQ(again.read_value("NRPN Compatibility", value), 0);
    EXPECT_EQ(value, "0");
    // A missing key answers -1 and clears the value left from the read before.
    EXPECT_EQ(again.read_value("Missing", value), -1);
    EXPECT_EQ(value, "");
    EXPECT_EQ(again.write_value("Autobind Mode", "0"), 0);
    EXPECT_EQ(again.read_value("Autobind Mode", value), 0);
    EXPECT_EQ(value, "0");
}

TEST(PersistentKeyList, ValuesLongerThanTheBufferAreRefused) {
    sys::PersistentKeyList store(unique_path("Long"), true);
    std::string value;
    // 1022 characters come back whole; 1023 are written but the read refuses them and clears the
    // output.
    ASSERT_EQ(store.write_value("fits", std::string(1022, 'a')), 0);
    EXPECT_EQ(store.read_value("fits", value), 0);
    EXPECT_EQ(value.size(), 1022u);
    ASSERT_EQ(store.write_value("too long", std::string(1023, 'a')), 0);
    EXPECT_EQ(store.read_value("too long", value), -1);
    EXPECT_EQ(value, "");
}

TEST(PersistentKeyList, PathsNeverLeaveTheStore) {
    // Parent and current-folder segments, absolute and drive paths, doubled slashes, backslashes
    // and the empty path are all refused when the store is built.
    for (const char* bad :
         {"..", "Veltrax/../..", "Veltrax/./x", "/etc", "Veltrax//x", "", "a\\..\\b", "C:"})
        EXPECT_THROW(sys::PersistentKeyList(bad, true), std::runtime_error) << bad;
}

TEST(OpenUrl, OnlyWebAddressesAreOpened) {
    EXPECT_TRUE(sys::is_web_url("https://example.org/moxidel"));
    EXPECT_TRUE(sys::is_web_url("HTTP://example.org"));
    for (const char* bad : {"file:///etc/passwd", "javascript:alert(1)", "calc.exe", "http://",
                            "ftp://x", "http://a\nb", "-x http://a", ""}) {
        EXPECT_FALSE(sys::is_web_url(bad)) << bad;
        EXPECT_EQ(sys::open_url(bad), -1) << bad;
    }
}

} // namespace
