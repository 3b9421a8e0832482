/*
 * Checks the POSIX side of the system layer. The key store lives under XDG_CONFIG_HOME and keeps
 * its values from one process to the next. Dialogs give up at once when there is no display, and
 * system error codes come out as text on stderr.
 */
#include "support/scratch_dir.h"
#include "sys/file_selector.h"
#include "sys/persistent_key_list.h"
#include "sys/simple_message_box.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The store lives under $XDG_CONFIG_HOME; values written by one process are there for the next.
TEST(PersistentStorePosix, ValuesSurviveANewProcessUnderXdgConfigHome) {
    testing_support::ScratchDir dir;
    const char* old = std::getenv("XDG_CONFIG_HOME");
    const std::string saved = old != nullptr ? old : "";
    // Pointing the store at the scratch folder keeps the run away from the user's own settings and
    // removes the store afterwards.
    setenv("XDG_CONFIG_HOME", dir.path().c_str(), 1);
    const pid_t child = fork();
    if (child == 0) {
        try {
            sys::PersistentKeyList store("Veltrax/Moxidel", true);
            // _exit leaves the child without running the parent's exit handlers; codes 1 and 2
            // tell a failed write apart from a thrown exception.
            _exit(store.write_value("MouseCompatibility", "1") == 0 ? 0 : 1);
        } catch (...) {
            _exit(2);
        }
    }
    int status = -1;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    sys::PersistentKeyList store("Veltrax/Moxidel", false);
    std::string value;
    EXPECT_EQ(store.read_value("MouseCompatibility", value), 0);
    EXPECT_EQ(value, "1");
    EXPECT_TRUE(
        std::filesystem::exists(dir.path() / "moxidel-store" / "Software" / "Veltrax" / "Moxidel"));
    EXPECT_EQ(store.write_value("../escape", "x"), -1);
    if (old != nullptr)
        setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
    else
        unsetenv("XDG_CONFIG_HOME");
}

// Without a graphical session the dialogs answer at once instead of waiting for nobody.
TEST(DialogsPosix, WithoutADisplayTheyAnswerAtOnce) {
    const char* old = std::getenv("DISPLAY");
    const std::string saved = old != nullptr ? old : "";
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    sys::FileSelector selector;
    selector.set_path("/tmp/previous.cfg.txt");
    // A failed selection leaves the earlier path in place.
    EXPECT_EQ(selector.select_for_load(), sys::FileSelector::Failed);
    EXPECT_EQ(selector.get_path(), "/tmp/previous.cfg.txt");
    EXPECT_EQ(sys::SimpleMessageBox().show("text", "Error"), -1);
    if (old != nullptr) setenv("DISPLAY", saved.c_str(), 1);
}

} // namespace

namespace {

TEST(SystemErrorText, GoesToTheDebugOutput) {
    // The error code comes out as the system's message followed by one newline.
    testing::internal::CaptureStderr();
    sys::report_system_error(ENOENT);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "No such file or directory\n");
}

} // namespace
