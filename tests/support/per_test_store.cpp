// Linked into a test program whose tests write the per-user options. ctest runs every test in a
// process of its own and several at once, and the options of one test (the NRPN order, the
// auto-bind mode) would change what another reads: each test gets a fresh, empty store in a
// folder named after it, under the program's own store folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

class PerTestStore : public ::testing::EmptyTestEventListener {
public:
    explicit PerTestStore(fs::path base) : base_(std::move(base)) {}

    void OnTestStart(const ::testing::TestInfo& test) override {
        std::string leaf = std::string(test.test_suite_name()) + "." + test.name();
        for (char& c : leaf)
            if (c == '/') c = '_'; // parameterised names
        const fs::path dir = base_ / "per-test" / leaf;
        std::error_code ec;
        fs::remove_all(dir, ec);
        setenv("XDG_CONFIG_HOME", dir.c_str(), 1);
    }
    void OnTestEnd(const ::testing::TestInfo&) override {
        setenv("XDG_CONFIG_HOME", base_.c_str(), 1);
    }

private:
    fs::path base_;
};

[[maybe_unused]] const bool registered = [] {
    // Without a folder of the program's own, a temporary one: never the user's own store.
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    const fs::path base = xdg != nullptr && xdg[0] == '/'
                              ? fs::path(xdg)
                              : fs::temp_directory_path() / "moxidel-test-store";
    setenv("XDG_CONFIG_HOME", base.c_str(), 1);
    ::testing::UnitTest::GetInstance()->listeners().Append(new PerTestStore(base));
    return true;
}();

} // namespace
