/*
 * Tests the layout tree. CtrlGroupItem routes clicks to its controls, and CtrlGroupSplit and
 * BackgroundSplit hand messages to children laid side by side by width. BackgroundItem draws the
 * part of its picture under a redraw tile. Controls and chained listeners pass values on. Probe
 * nodes append lines to a shared Log, so each test compares the log with the order in which
 * messages should arrive. Visibility and parent links are checked as children are added, removed
 * and replaced.
 */
#include "gui/background_item.h"
#include "gui/ctrl_group_item.h"
#include "gui/default_event_listener.h"
#include "gui/offscreen_window.h"
#include "gui/sp_tree_split.h"
#include "toolkit_fixtures.h"

#include <gtest/gtest.h>

#include <memory>

using namespace diviva;
using gui_test::Log;
using gui_test::ProbeControl;

namespace {

// A node that logs what reaches it.
struct ProbeNode : CtrlGroupNodeInterface {
    std::string name;
    Log& log;
    ProbeNode(std::string n, Log& l) : name(std::move(n)), log(l) {}
    // Logs redraws and clicks by their type and returns 0 for every message.
    int handle_down(MessageInterface& m) override {
        if (dynamic_cast<Redraw*>(&m) != nullptr) log.push_back(name + " redraw");
        if (dynamic_cast<MouseClick*>(&m) != nullptr) log.push_back(name + " click");
        return 0;
    }
};

struct ProbeBackground : BackgroundNodeInterface {
    std::string name;
    Log& log;
    ProbeBackground(std::string n, Log& l) : name(std::move(n)), log(l) {}
    // Backgrounds log only redraws.
    int handle_down(MessageInterface& m) override {
        if (dynamic_cast<Redraw*>(&m) != nullptr) log.push_back(name + " redraw");
        return 0;
    }
};

} // namespace

TEST(CtrlGroup, AClickOnOverlappingControlsReachesOnlyTheFirstAdded) {
    Log log;
    CtrlGroupItem group;
    ProbeControl a("a", log, {0, 0, 20, 20}), b("b", log, {0, 0, 20, 20});
    group.add_control(&a);
    group.add_control(&b);
    group.set_position({100, 50});
    a.set_rel_position({5, 5});
    b.set_rel_position({10, 10});
    ShowObject show(true);
    group.handle_message(show);
    // Each click is logged once, by a single control, and the press at (99, 50) reaches none and
    // returns 0; the clicked control takes focus.
    MouseClick click({118, 58}, MouseClick::Left);
    group.handle_message(click);
    MouseClick only_b({128, 68}, MouseClick::Left);
    group.handle_message(only_b);
    MouseClick nobody({99, 50}, MouseClick::Left);
    EXPECT_EQ(group.handle_message(nobody), 0);
    EXPECT_EQ(log, (Log{"a click", "b click"}));
    EXPECT_TRUE(a.is_focused());
}

TEST(CtrlGroup, RemovingControlsHidesThemAndUnknownOnesAreRefused) {
    Log log;
    CtrlGroupItem group;
    ProbeControl a("a", log, {0, 0, 5, 5}), stranger("s", log, {0, 0, 5, 5});
    ShowObject show(true);
    group.handle_message(show);
    // The group is shown before the control is added, so the control becomes visible at once.
    group.add_control(&a);
    EXPECT_TRUE(a.is_visible()) << "added to a visible group";
    // Removing a control not in the group returns −1 and leaves the count at 1; removing a member
    // hides it and clears its parent.
    EXPECT_EQ(group.remove_control(&stranger), -1);
    EXPECT_EQ(group.get_control_count(), 1);
    EXPECT_EQ(group.remove_control(&a), 0);
    EXPECT_FALSE(a.is_visible());
    EXPECT_EQ(a.get_parent(), nullptr);
}

TEST(Split, PointsBeyondEitherEndGoToTheEndChildren) {
    Log log;
    CtrlGroupSplit split;
    ProbeNode n0("n0", log), n1("n1", log), n2("n2", log);
    split.add_child(&n0, 100);
    split.add_child(&n1, 100);
    split.add_child(&n2, 100);
    // Children are 100 wide each from x = 10, so n1 starts at 110 and n2 at 210.
    split.set_position({10, 0});
    EXPECT_EQ(n1.get_position(), (Point{110, 0}));
    // x = 5 lies left of the split and x = 500 past its end at 310, yet they reach n0 and n2.
    for (int x : {5, 150, 500}) {
        MouseClick click({x, 5}, MouseClick::Left);
        split.handle_message(click);
    }
    EXPECT_EQ(log, (Log{"n0 click", "n1 click", "n2 click"}));
}

TEST(Split, ARedrawReachesTheChildrenItSpansInOrderBackgroundFirst) {
    Log log;
    OffscreenWindow window({400, 100});
    BackgroundSplit background;
    CtrlGroupSplit controls;
    ProbeBackground b0("b0", log), b1("b1", log), b2("b2", log), b3("b3", log);
    ProbeNode c0("c0", log), c1("c1", log), c2("c2", log), c3("c3", log);
    for (auto* b : {&b0, &b1, &b2, &b3})
        background.add_child(b, 100);
    for (auto* c : {&c0, &c1, &c2, &c3})
        controls.add_child(c, 100);
    background.set_position({0, 0});
    controls.set_position({0, 0});
    window.set_background_root(&background);
    window.set_control_root(&controls);
    ASSERT_EQ(window.open(nullptr), 0);
    window.redraw({150, 10, 250, 60}); // one tile, over children 1 and 2
    // Children cover 0 to 100, 100 to 200, 200 to 300 and 300 to 400; the box 150 to 250 touches
    // children 1 and 2, with backgrounds logged before controls.
    EXPECT_EQ(log, (Log{"b1 redraw", "b2 redraw", "c1 redraw", "c2 redraw"}));
    log.clear();
    window.redraw({50, 10, 350, 20}); // tiles 50..178, 178..306, 306..350
    // Each 128-wide tile is drawn whole, backgrounds then controls, so children 1 and 3 are drawn
    // once for each tile they touch.
    EXPECT_EQ(log,
              (Log{"b0 redraw", "b1 redraw", "c0 redraw", "c1 redraw", "b1 redraw", "b2 redraw",
                   "b3 redraw", "c1 redraw", "c2 redraw", "c3 redraw", "b3 redraw", "c3 redraw"}));
}

TEST(Split, ReplacingAChildStopsAWalkOverTheOldArrangement) {
    Log log;
    CtrlGroupSplit split;
    struct Swapper : CtrlGroupNodeInterface {
        CtrlGroupSplit* owner = nullptr;
        CtrlGroupNodeInterface* replacement = nullptr;
        Log* log = nullptr;
        int handle_down(MessageInterface& m) override {
            if (dynamic_cast<Redraw*>(&m) == nullptr) return 0;
            log->push_back("swapper redraw");
            // Replaces child 1 while the split is walking its children for this redraw.
            owner->replace_child(1, replacement, 100);
            return 0;
        }
    } swapper;
    ProbeNode old_panel("old", log), new_panel("new", log);
    split.add_child(&swapper, 100);
    split.add_child(&old_panel, 100);
    swapper.owner = &split;
    swapper.replacement = &new_panel;
    swapper.log = &log;
    split.set_position({0, 0});
    Redraw redraw({0, 0, 150, 10}, nullptr, DrawTarget{});
    // The box 0 to 150 spans both children, but the walk stops after the swap, so neither panel
    // logs a redraw.
    split.handle_message(redraw);
    EXPECT_EQ(log, (Log{"swapper redraw"}));
    EXPECT_EQ(old_panel.get_parent(), nullptr);
    EXPECT_EQ(new_panel.get_parent(), &split);
}

TEST(Split, VisibilityFollowsTheLastShowObjectAndReachesAddedChildren) {
    Log log;
    CtrlGroupSplit split;
    ProbeNode early("early", log), late("late", log);
    split.add_child(&early, 10);
    EXPECT_FALSE(early.is_visible()) << "added to a hidden node";
    ShowObject show(true);
    split.handle_message(show);
    EXPECT_TRUE(early.is_visible());
    split.add_child(&late, 10);
    EXPECT_TRUE(late.is_visible());
    // remove_child by index returns 0 and hides the removed child.
    EXPECT_EQ(split.remove_child(0), 0);
    EXPECT_FALSE(early.is_visible());
    // Up-messages go to the parent; a root without one refuses them.
    Invalidate up({0, 0, 1, 1});
    // late hands the up-message to the split, which has no parent and refuses it with −1.
    EXPECT_EQ(late.handle_message(up), -1);
}

TEST(BackgroundItemTest, DrawsThePartOfItsPictureUnderTheRedrawBox) {
    gui_test::SolidPic blue({50, 20}, 0x0000FF);
    Picture picture;
    picture.set_picture(&blue);
    BackgroundItem item;
    item.set_picture(&picture);
    item.set_position({10, 10});
    std::vector<std::uint32_t> tile(8 * 8, 0xABCDEF);
    // An 8 by 8 tile over window 56 to 64 by 26 to 34; the picture at (10, 10) covers 10 to 60 by
    // 10 to 30.
    Redraw redraw({56, 26, 64, 34}, nullptr, DrawTarget{tile.data(), 8, 8, 8});
    item.handle_message(redraw);
    // Picture rows 16..19 (window 26..29) lie inside, 20.. (window 30..) outside.
    EXPECT_EQ(tile[0], 0x0000FFu);
    // tile[0] is window (56, 26) and tile[27] is (59, 29), both on the picture. tile[32] is (56,
    // 30) and tile[4] is (60, 26), both off it, and they keep the fill.
    EXPECT_EQ(tile[3 * 8 + 3], 0x0000FFu);
    EXPECT_EQ(tile[4 * 8 + 0], 0xABCDEFu);
    EXPECT_EQ(tile[0 * 8 + 4], 0xABCDEFu) << "columns beyond the picture's 50";
}

TEST(ControlListeners, UserChangesAskConsentAndFiltersProgramChangesDoNot) {
    Log log;
    ProbeControl c("c", log, {0, 0, 10, 10});
    struct Halver : DefaultEventListener {
        bool accept = true;
        bool accept_change(int) override { return accept; }
        double filter_user_value(double v, int) override { return v / 2; }
    } halver;
    struct Recorder : DefaultEventListener {
        double seen = -1;
        double value_changed(double v, int) override { return seen = v; }
    } recorder;
    c.push_back_listener(&halver);
    c.push_back_listener(&recorder);
    EXPECT_EQ(halver.get_control(), &c);
    // The user change is accepted and filtered: 0.8 becomes 0.4, which both the control and the
    // recorder hold.
    EXPECT_TRUE(c.set_value_user(0.8, EventListenerInterface::SourceUser));
    EXPECT_DOUBLE_EQ(c.get_value(), 0.4);
    EXPECT_DOUBLE_EQ(recorder.seen, 0.4);
    halver.accept = false;
    // A refused user change returns false and leaves 0.4.
    EXPECT_FALSE(c.set_value_user(0.2, EventListenerInterface::SourceUser));
    EXPECT_DOUBLE_EQ(c.get_value(), 0.4);
    // Program changes bypass both consent and the filter, so 0.9 is stored while accept is still
    // false.
    EXPECT_TRUE(c.set_value_program(0.9, 1));
    EXPECT_DOUBLE_EQ(c.get_value(), 0.9);
}

TEST(ControlListeners, ChangingListenersWhileNotifyingThrows) {
    Log log;
    ProbeControl c("c", log, {0, 0, 10, 10});
    struct Meddler : DefaultEventListener {
        ControlInterface* control = nullptr;
        void on_action(int, int) override { control->set_listener(nullptr); }
    } meddler;
    meddler.control = &c;
    c.set_listener(&meddler);
    // The listener tries to replace itself during notify_action, and std::runtime_error comes out
    // of the call.
    EXPECT_THROW(c.notify_action(1, 0), std::runtime_error);
    c.set_listener(nullptr); // allowed again afterwards
    EXPECT_EQ(c.get_listener(), nullptr);
}

TEST(EventListener, ChainedListenersGetValuesAndKnowWhoFeedsThem) {
    struct Recorder : diviva::DefaultEventListener {
        double last = -1.0;
        int source = 0;
        double value_changed(double v, int s) override { return last = v, source = s, v; }
    } chained;
    diviva::DefaultEventListener first;
    // set_target makes first the chained listener's control; value_changed on first passes the
    // value and source 200 on and returns the value.
    first.set_target(&chained);
    EXPECT_EQ(chained.get_control(), &first);
    EXPECT_DOUBLE_EQ(first.value_changed(0.25, 200), 0.25);
    EXPECT_DOUBLE_EQ(chained.last, 0.25);
    EXPECT_EQ(chained.source, 200);
}
