/*
 * Tests the menu model and its text helpers. Items made one after another get consecutive ids, and
 * a copy-constructed item takes a new id. Assignment copies the label but keeps the target's own
 * id. Setting a listener on an item also tells the listener which item it serves. find_item
 * searches a list and its sub-lists depth first. The text helpers double ampersands, cut long
 * labels and frame titles in a 40-character dashed rule.
 */
#include "gui/menu_listener_interface.h"
#include "gui/menu_nodes.h"
#include "gui/menu_text.h"

#include <gtest/gtest.h>

using namespace diviva;

namespace {

// Only used to check the two-way link between item and listener; the notification itself is not
// triggered here.
struct Chosen : MenuListenerInterface {
    void on_menu_item(MenuItem& item) override { got = &item; }
    MenuItem* got = nullptr;
};

} // namespace

TEST(MenuModel, ItemIdsAreNewForEveryItemAndEveryCopy) {
    MenuItem a("a"), b("b");
    const MenuItem copy(a);
    // Copy construction counts as a new item, so copy follows b in the id sequence.
    EXPECT_EQ(b.get_id(), a.get_id() + 1);
    EXPECT_EQ(copy.get_id(), b.get_id() + 1);
    EXPECT_EQ(copy.get_label(), "a");
    MenuItem assigned("c");
    const int own = assigned.get_id();
    assigned = a;
    EXPECT_EQ(assigned.get_id(), own) << "an assignment keeps the item's own id";
    EXPECT_EQ(assigned.get_label(), "a");
}

TEST(MenuModel, AListenerLearnsWhichItemItServes) {
    Chosen listener;
    MenuItem item("Save");
    item.set_listener(&listener);
    EXPECT_EQ(item.get_listener(), &listener);
    EXPECT_EQ(listener.get_menu_item(), &item);
}

TEST(MenuModel, ItemsAreFoundDepthFirstThroughSubLists) {
    MenuItem top("top"), inner("inner"), deepest("deepest"), after("after");
    MenuDelimiter title("Title");
    MenuList root, level1("level 1"), level2("level 2");
    level2.add(&deepest);
    level1.add(&inner);
    level1.add(&level2);
    // The delimiter sits first in root so the search has to pass over a non-item entry.
    root.add(&title);
    root.add(&top);
    root.add(&level1);
    root.add(&after);
    for (MenuItem* item : {&top, &inner, &deepest, &after})
        EXPECT_EQ(root.find_item(item->get_id()), item) << item->get_label();
    EXPECT_EQ(root.find_item(0), nullptr);
    // level1 holds inner and level2 but not top, so searching it for top's id returns null,
    // although root finds it.
    EXPECT_EQ(level1.find_item(top.get_id()), nullptr) << "a sub-list sees only its own items";
}

TEST(MenuText, AmpersandsAreDoubledAndLongLabelsCut) {
    struct Case {
        std::string label;
        std::size_t limit;
        std::string shown;
    };
    // The limit counts characters after doubling. "abc&def" becomes "abc&&def", and the first 4
    // characters would end on half of the "&&" pair, so the cut falls before the ampersand and
    // leaves "abc".
    const Case cases[] = {
        {"Save", 127, "Save"},
        {"Load & Save", 127, "Load && Save"},
        {"&&", 127, "&&&&"},
        {"abcdef", 4, "abcd"},
        {"abc&def", 4, "abc"}, // never half of a doubled pair
        {std::string(200, 'x'), 127, std::string(127, 'x')},
    };
    for (const Case& c : cases)
        EXPECT_EQ(menu_label_text(c.label, c.limit), c.shown) << c.label;
}

TEST(MenuText, TitlesStandInsideADashedRule) {
    // The rule is 40 characters: "--- " plus "Setup" plus a space makes 10, so 30 dashes follow.
    // "A && B" is 6 characters after doubling, which leaves room for only 29.
    EXPECT_EQ(menu_title_text("Setup"), "--- Setup " + std::string(30, '-'));
    EXPECT_EQ(menu_title_text("Setup").size(), 40u);
    EXPECT_EQ(menu_title_text("A & B"), "--- A && B " + std::string(29, '-'));
    // A label that reaches the end of the rule has no closing space; a longer one runs on.
    EXPECT_EQ(menu_title_text(std::string(36, 'y')), "--- " + std::string(36, 'y'));
    EXPECT_EQ(menu_title_text(std::string(50, 'y')), "--- " + std::string(50, 'y'));
}
