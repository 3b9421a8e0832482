/*
 * Tests the start and stop cycle of the text line editor against an in-memory editor. A rig builds
 * an offscreen window holding one probe control inside a control group, opens it, and starts an
 * edit on behalf of that control. Stopping hands the editor's text and the way the edit ended back
 * to the requesting control, and the probe records both in the log. The tests cover a refused
 * start, a second start while one edit is open, and a stop after the window has lost its control
 * root.
 */
#include "gui/ctrl_group_item.h"
#include "gui/messages.h"
#include "gui/offscreen_window.h"
#include "gui/sp_tree_split.h"
#include "gui/text_line_editor_interface.h"
#include "toolkit_fixtures.h"

#include <gtest/gtest.h>

using namespace diviva;
using gui_test::Log;
using gui_test::ProbeControl;

namespace {

// An edit field in memory: what the user "typed" is the field's text when it closes.
class FakeLineEditor : public TextLineEditorInterface {
public:
    using TextLineEditorInterface::TextLineEditorInterface;
    std::string typed;
    // Setting this makes start_platform fail, which is how a test simulates a platform that cannot
    // show the field.
    bool refuse = false;
    Box shown_at{};

protected:
    // Returns -1 when refuse is set. Otherwise it records the requested box and seeds typed with
    // the current text, so an edit the test never touches stops with its old text.
    int start_platform(TextInputRequest& request) override {
        if (refuse) return -1;
        shown_at = request.box;
        typed = text_;
        return 0;
    }
    // Copies typed into text_, so the base class's stop sees what the test "typed" as the final
    // text.
    int stop_platform() override {
        text_ = typed;
        return 0;
    }
};

struct EditorRig {
    Log log;
    OffscreenWindow window{{200, 100}};
    CtrlGroupSplit controls;
    CtrlGroupItem group;
    ProbeControl box{"box", log, {0, 0, 40, 12}};
    // Declared after window because members are built in declaration order and the editor needs
    // the window.
    FakeLineEditor editor{window};

    EditorRig() {
        group.add_control(&box);
        controls.add_child(&group, 200);
        controls.set_position({0, 0});
        window.set_control_root(&controls);
        window.open(nullptr);
    }
    int request(const std::string& text) {
        // The box {10, 20, 50, 32} is what the first test expects to find in shown_at.
        TextInputRequest r(&box, text, "prompt", {10, 20, 50, 32});
        return editor.start(r);
    }
};

} // namespace

TEST(LineEditor, TheRequesterGetsTheTextWithTheWayTheEditEnded) {
    // Each way of ending gets a fresh rig, so the log holds exactly one entry ending in "ok" or
    // "cancel".
    for (const bool accepted : {true, false}) {
        EditorRig rig;
        ASSERT_EQ(rig.request("old"), 0);
        EXPECT_TRUE(rig.editor.is_active());
        EXPECT_TRUE(rig.window.is_text_input_active());
        EXPECT_EQ(rig.editor.shown_at, (Box{10, 20, 50, 32}));
        rig.editor.typed = "new";
        EXPECT_EQ(rig.editor.stop(accepted), 0);
        EXPECT_FALSE(rig.editor.is_active());
        EXPECT_FALSE(rig.window.is_text_input_active());
        EXPECT_EQ(rig.log, (Log{std::string("box text new ") + (accepted ? "ok" : "cancel")}));
    }
}

TEST(LineEditor, AnEditThatCannotShowLeavesNothingOpen) {
    EditorRig rig;
    rig.editor.refuse = true;
    EXPECT_EQ(rig.request("x"), -1);
    EXPECT_FALSE(rig.editor.is_active());
    EXPECT_FALSE(rig.window.is_text_input_active());
    EXPECT_EQ(rig.editor.stop(true), -1) << "nothing to stop";
    EXPECT_TRUE(rig.log.empty());
}

TEST(LineEditor, OneEditAtATime) {
    EditorRig rig;
    ASSERT_EQ(rig.request("a"), 0);
    // The refused second start must leave the first edit's text, "a", in place.
    EXPECT_EQ(rig.request("b"), -1) << "the open edit must be stopped first";
    EXPECT_EQ(rig.editor.get_text(), "a");
}

TEST(LineEditor, WithoutControlsNobodyIsTold) {
    EditorRig rig;
    ASSERT_EQ(rig.request("a"), 0);
    // Removing the root while the edit is open leaves stop with no control to report to, yet it
    // still succeeds and closes text input.
    rig.window.set_control_root(nullptr);
    EXPECT_EQ(rig.editor.stop(true), 0);
    EXPECT_TRUE(rig.log.empty());
    EXPECT_FALSE(rig.window.is_text_input_active());
}
