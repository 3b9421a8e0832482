/*
 * Tests zevu::SettingMgr. init takes the section name and version from the algorithm in AlgoRig.
 * save_settings collects each registered client's keys under that section into a file.
 * load_settings parses the file and hands the tree back to the clients.
 */
#include "config/setting_mgr.h"
#include "support/algo_rig.h"
#include "support/scratch_dir.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace testing_support;

namespace {

// A client keeping one value under "client/value".
struct Client : basic::SettingClientInterface {
    std::string value = "initial";
    int write_code = 0;
    // The manager passes write_code back, which lets a test make a client fail the save.
    int write_settings(basic::ConfKeyMulti& root) override {
        auto key = std::make_unique<basic::ConfKeyMulti>("client");
        key->add_key(std::make_unique<basic::ConfKeyData>("value", value));
        root.add_key(std::move(key));
        return write_code;
    }
    int read_settings(basic::ConfKeyMulti& root) override {
        const std::string v = root.get_string("client/value");
        // An empty or missing value leaves value alone, so a value still "unchanged" after a load
        // shows nothing reached the client.
        if (!v.empty()) value = v;
        return 0;
    }
};

std::string read_file(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

void write_file(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

struct Settings : ::testing::Test {
    AlgoRig rig;
    zevu::SettingMgr mgr;
    ScratchDir dir;
    // A failing init stops each test before its body runs.
    void SetUp() override { ASSERT_EQ(mgr.init(rig.algo.get()), 0); }
};

TEST_F(Settings, SectionNameAndVersionComeFromTheAlgorithm) {
    EXPECT_EQ(mgr.get_section_name(), "Moxidel_config_section");
    EXPECT_EQ(mgr.get_version(), "1.34");
}

TEST_F(Settings, SavingWithoutClientsWritesTheSectionAndVersion) {
    const std::string path = dir.file("s.cfg.txt");
    ASSERT_EQ(mgr.save_settings(path), 0);
    // The file has no trailing line break, matching the writer's layout.
    EXPECT_EQ(read_file(path), "Moxidel_config_section =\n{\n   version = 1.34\n}");
    EXPECT_EQ(mgr.load_settings(path), 0);
    EXPECT_EQ(dir.names(), (std::set<std::string>{"s.cfg.txt"})); // no temporary left
}

TEST_F(Settings, ClientsRoundTripAndCodesPassThrough) {
    Client client;
    mgr.add_client(&client);
    client.value = "saved value";
    const std::string path = dir.file("s.cfg.txt");
    ASSERT_EQ(mgr.save_settings(path), 0);
    client.value = "changed";
    ASSERT_EQ(mgr.load_settings(path), 0);
    EXPECT_EQ(client.value, "saved value");
    // A client's error stops the save and leaves the good file in place.
    client.write_code = -7;
    // The file is read before the failing save so its bytes can be compared afterwards.
    const std::string before = read_file(path);
    EXPECT_EQ(mgr.save_settings(path), -7);
    EXPECT_EQ(read_file(path), before);
}

TEST_F(Settings, LoadFailuresAndTheirCodes) {
    Client client;
    mgr.add_client(&client);
    struct Case {
        const char* name;
        const char* text; // null: no file
        int code;
    };
    const Case cases[] = {
        {"missing", nullptr, -1020},
        {"empty", "", -1024},
        {"other plug-in",
         "Other_config_section =\n{\n   client =\n   {\n      value = theirs\n   }\n}", -3071},
        {"no children", "Moxidel_config_section = value", -1016},
        {"garbage after", "Moxidel_config_section = { version = 1 } extra", -1015 - 1024},
        {"open quote", "Moxidel_config_section = { version = \"1 }", -1020 - 1024},
    };
    // Each case must fail with its own code and leave the client untouched. A file with another
    // section name fails even though its client key is well-formed.
    for (const auto& c : cases) {
        const std::string path = dir.file(std::string(c.name) + ".cfg.txt");
        if (c.text != nullptr) write_file(path, c.text);
        client.value = "unchanged";
        EXPECT_EQ(mgr.load_settings(path), c.code) << c.name;
        EXPECT_EQ(client.value, "unchanged") << c.name;
    }
    // A section without any child key still loads; CR LF line ends read like LF.
    const std::string empty_section = dir.file("empty-section.cfg.txt");
    write_file(empty_section, "Moxidel_config_section =\r\n{\r\n}");
    EXPECT_EQ(mgr.load_settings(empty_section), 0);
    write_file(empty_section, "Moxidel_config_section =\r\n{\r\n   client =\r\n   {\r\n      value "
                              "= crlf\r\n   }\r\n}\r\n");
    EXPECT_EQ(mgr.load_settings(empty_section), 0);
    EXPECT_EQ(client.value, "crlf");
}

TEST_F(Settings, SavingWhereNoFileCanBeMade) {
    // Missing folders are not created; the save answers a code instead.
    EXPECT_EQ(mgr.save_settings(dir.file("no/such/folder/s.cfg.txt")), -1018);
}

} // namespace
