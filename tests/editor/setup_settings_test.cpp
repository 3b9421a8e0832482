/*
 * Tests the setup menu's Load and Save entries, which go through the manager's file selector to
 * the shell's dialogs and read or write a settings file whose clients include the MIDI map. Each
 * case works in a fresh scratch folder and rig, with ShellRecorder supplying the dialog's answer,
 * the chosen path and any message box answers. The checks cover a save and load round trip, the
 * overwrite question, silent cancelling and error boxes that carry the failing code.
 */
#include "setup_rig.h"

#include "framework/controller_key.h"
#include "support/scratch_dir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using namespace setup_test;
namespace key = zevu::controller_key;

namespace {

// Reads the whole file as bytes; a file that cannot be opened gives an empty string.
std::string contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void write_file(const std::string& path, const std::string& text) {
    // The temporary stream writes and closes at the end of the statement, so the file is complete
    // before the next line.
    std::ofstream(path, std::ios::binary) << text;
}

} // namespace

TEST(SetupSettings, SavedSettingsLoadBackThroughTheDialogs) {
    testing_support::ScratchDir dir;
    SetupRig rig;
    const sys::FileSelector::Types types = {
        {"Veltrax plug-in setting file (*.cfg.txt)", "*.cfg.txt"}};
    EXPECT_EQ(rig.setup.use_file_selector().get_types(), types);
    EXPECT_EQ(rig.setup.use_file_selector().get_selected_type(), 0);

    ASSERT_TRUE(rig.midi.midi.bind(rig.fdbk, 20, 0)); // CC 20
    rig.shell.chosen_path = dir.file("mine.cfg.txt");
    rig.choose({"Save..."});
    ASSERT_EQ(rig.shell.dialogs.size(), 1u);
    EXPECT_EQ(rig.shell.dialogs[0].title, "Save Setting File");
    EXPECT_TRUE(rig.shell.dialogs[0].save);
    EXPECT_TRUE(rig.shell.boxes.empty()) << "a new file is written without asking";
    // rfind from position 0 is a starts-with test: the saved file opens with the plug-in's
    // section.
    EXPECT_EQ(contents(dir.file("mine.cfg.txt")).rfind("Moxidel_config_section", 0), 0u);

    // The map is cleared so that only the load can bring the CC 20 binding back.
    rig.midi.midi.reset_control_map();
    ASSERT_NE(rig.midi.midi.key_of(rig.fdbk), key::cc(20));
    rig.choose({"Load..."});
    ASSERT_EQ(rig.shell.dialogs.size(), 2u);
    EXPECT_EQ(rig.shell.dialogs[1].title, "Load Setting File");
    EXPECT_FALSE(rig.shell.dialogs[1].save);
    EXPECT_EQ(rig.midi.midi.key_of(rig.fdbk), key::cc(20)) << "the MIDI map is a settings client";
    EXPECT_TRUE(rig.shell.boxes.empty());
}

TEST(SetupSettings, AnExistingFileIsOverwrittenOnlyOnYes) {
    struct Case {
        int answer; // of the "Conflict" box: 0 Yes, 1 No, -1 no box could be shown
        bool written;
    };
    // A No answer and a box that could not be shown both leave the file alone; only Yes overwrites
    // it.
    for (const Case& c : {Case{1, false}, Case{-1, false}, Case{0, true}}) {
        testing_support::ScratchDir dir;
        SetupRig rig;
        const std::string path = dir.file("old.cfg.txt");
        write_file(path, "keep me");
        rig.shell.chosen_path = path;
        rig.shell.box_answers = {c.answer};
        rig.choose({"Save..."});
        ASSERT_EQ(rig.shell.boxes.size(), 1u) << c.answer;
        EXPECT_EQ(rig.shell.boxes[0].caption, "Conflict");
        EXPECT_EQ(rig.shell.boxes[0].text, path + "\nalready exists. Overwrite ?");
        EXPECT_EQ(rig.shell.boxes[0].buttons, sys::SimpleMessageBox::YesNo);
        // Default button 1 is No, so dismissing the box keeps the old file.
        EXPECT_EQ(rig.shell.boxes[0].default_button, 1) << "No is the default";
        EXPECT_EQ(contents(path) != "keep me", c.written) << c.answer;
        // After any answer the folder holds only the original file, with no other file written
        // beside it.
        EXPECT_EQ(dir.names(), std::set<std::string>{"old.cfg.txt"}) << "nothing left beside it";
    }
}

TEST(SetupSettings, FailuresAreReportedWithTheirCodesAndCancelIsSilent) {
    struct Case {
        const char* entry;
        int dialog;       // the dialog's answer
        const char* file; // in the scratch folder; its text, when it is made
        const char* text;
        std::string box; // after the path; empty: no box
    };
    // Cancel shows nothing; a failed dialog, a missing or foreign file, or an unwritable folder
    // each show one box with its code after the path.
    const Case cases[] = {
        {"Load...", sys::FileSelector::Cancelled, "a.cfg.txt", nullptr, ""},
        {"Save...", sys::FileSelector::Cancelled, "a.cfg.txt", nullptr, ""},
        {"Load...", sys::FileSelector::Failed, "a.cfg.txt", nullptr, "\n\nCode -1024"},
        {"Save...", sys::FileSelector::Failed, "a.cfg.txt", nullptr, "\n\nCode -1024"},
        {"Load...", sys::FileSelector::Chosen, "missing.cfg.txt", nullptr, "\n\nCode -1020"},
        {"Load...", sys::FileSelector::Chosen, "other.cfg.txt",
         "Other_config_section =\n{\n x = 1\n}", "\n\nCode -3071"},
        {"Save...", sys::FileSelector::Chosen, "no/such/folder.cfg.txt", nullptr, "\n\nCode -1018"},
    };
    for (const Case& c : cases) {
        testing_support::ScratchDir dir;
        SetupRig rig;
        ASSERT_TRUE(rig.midi.midi.bind(rig.fdbk, 20, 0));
        const std::string path = dir.file(c.file);
        if (c.text != nullptr) write_file(path, c.text);
        // A failed or cancelled dialog leaves the selector's previous path.
        rig.setup.use_file_selector().set_path(c.dialog == sys::FileSelector::Chosen ? "" : path);
        rig.shell.chosen_path = path;
        rig.shell.dialog_answer = c.dialog;
        rig.choose({c.entry});
        const std::string what = std::string(c.entry) + " " + c.file;
        if (c.box.empty()) {
            EXPECT_TRUE(rig.shell.boxes.empty()) << what;
        } else {
            ASSERT_EQ(rig.shell.boxes.size(), 1u) << what;
            EXPECT_EQ(rig.shell.boxes[0].caption, "Error");
            const std::string first = std::string(c.entry) == "Load..."
                                          ? "Can't load configuration file\n"
                                          : "Can't save configuration file\n";
            EXPECT_EQ(rig.shell.boxes[0].text, first + path + c.box) << what;
        }
        // Whether it failed or was cancelled, no choice clears the existing MIDI binding.
        EXPECT_EQ(rig.midi.midi.key_of(rig.fdbk), key::cc(20)) << what << ": the map stays";
    }
}
