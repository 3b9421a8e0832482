/*
 * Tests the configuration key tree. ConfKeyMulti holds named child keys, and ConfKeyData holds a
 * name and content, which is either a ConfKeyContentString or a ConfKeyContentMulti list. Writer
 * tests compare write_to_string output byte for byte. Reader tests parse text through the shared
 * ConfKeyFactory and check both the tree and the error codes. Path tests cover find_key,
 * get_string and find_child.
 */
#include "config/conf_key.h"
#include "config/conf_key_factory.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>

using namespace basic;

namespace {

// The tree is three levels deep so indentation and paths can be checked at each depth; version
// sits at child index 0 and midi at 1.
std::unique_ptr<ConfKeyMulti> example_tree() {
    auto root = std::make_unique<ConfKeyMulti>("Moxidel_config_section");
    root->add_key(std::make_unique<ConfKeyData>("version", "1.34"));
    auto midi = std::make_unique<ConfKeyMulti>("midi");
    auto port = std::make_unique<ConfKeyMulti>("port_in");
    port->add_key(std::make_unique<ConfKeyData>("name", "In Port 1"));
    midi->add_key(std::move(port));
    root->add_key(std::move(midi));
    return root;
}

TEST(ConfKeyWriter, WritesTheLayoutByteForByte) {
    std::string text;
    ASSERT_EQ(example_tree()->write_to_string(text), 0);
    // Each level indents three spaces, and a key with children puts its braces on their own lines.
    // A value containing a space is quoted, and the text ends without a final line break.
    EXPECT_EQ(text, "Moxidel_config_section =\n"
                    "{\n"
                    "   version = 1.34\n"
                    "   midi =\n"
                    "   {\n"
                    "      port_in =\n"
                    "      {\n"
                    "         name = \"In Port 1\"\n"
                    "      }\n"
                    "   }\n"
                    "}");
}

TEST(ConfKeyWriter, CommentsListsAndEmptyKeys) {
    ConfKeyMulti root("root");
    root.set_comment("the root");
    auto data = std::make_unique<ConfKeyData>("a", "b");
    data->set_comment("note");
    root.add_key(std::move(data));
    auto list = std::make_unique<ConfKeyContentMulti>();
    list->add_item(std::make_unique<ConfKeyContentString>("x"));
    list->add_item(std::make_unique<ConfKeyContentString>("y,z"));
    root.add_key(std::make_unique<ConfKeyData>("list", std::move(list)));
    root.add_key(std::make_unique<ConfKeyData>("none", std::make_unique<ConfKeyContentMulti>()));
    root.add_key(std::make_unique<ConfKeyMulti>("empty"));
    std::string text;
    root.write_to_string(text);
    // A comment on a key with children goes on the line before it; one on a data key follows a
    // tab. List items are space-separated inside braces and quoted when they hold a comma. An
    // empty list writes as "{ }", while an empty ConfKeyMulti still gets braces on separate lines.
    EXPECT_EQ(text,
              "// the root\nroot =\n{\n   a = b\t// note\n   list = { x \"y,z\" }\n   none = { }\n"
              "   empty =\n   {\n   }\n}");
}

TEST(ConfKeyWriter, AnonymousKeysAndBadNamesThrow) {
    ConfKeyMulti anonymous;
    std::string text;
    // A key without a name cannot be written. Names containing either slash are refused by the
    // constructors and by set_name, and a refused rename keeps the old name.
    EXPECT_THROW(anonymous.write_to_string(text), std::runtime_error);
    EXPECT_THROW(ConfKeyMulti("a/b"), std::runtime_error);
    EXPECT_THROW(ConfKeyData("a\\b", "v"), std::runtime_error);
    ConfKeyMulti ok("ok");
    EXPECT_THROW(ok.set_name("x/"), std::runtime_error);
    EXPECT_EQ(ok.get_name(), "ok");
}

TEST(ConfKeyReader, ReadsBackWhatTheWriterWrote) {
    ConfKeyMulti root("a tree");
    root.add_key(std::make_unique<ConfKeyData>("with space", "a b"));
    root.add_key(std::make_unique<ConfKeyData>("comma", "x,y"));
    root.add_key(std::make_unique<ConfKeyData>("tab", "p\tq"));
    root.add_key(std::make_unique<ConfKeyData>("slashes", "http://example"));
    root.add_key(std::make_unique<ConfKeyData>("structure", "a=b{c}"));
    root.add_key(std::make_unique<ConfKeyData>("empty", ""));
    std::string text;
    root.write_to_string(text);
    // Starting at 1 proves that create_from_text writes 0 on success rather than leaving the value
    // alone.
    int error = 1;
    auto key = ConfKeyFactory::shared().create_from_text(text, error);
    ASSERT_EQ(error, 0);
    auto* back = dynamic_cast<ConfKeyMulti*>(key.get());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->get_name(), "a tree");
    EXPECT_EQ(back->get_string("with space"), "a b");
    EXPECT_EQ(back->get_string("comma"), "x,y");
    EXPECT_EQ(back->get_string("tab"), "p\tq");
    EXPECT_EQ(back->get_string("slashes"), "http://example");
    EXPECT_EQ(back->get_string("structure"), "a=b{c}");
    // find_key tells an empty value apart from a missing key, which get_string cannot, since both
    // answer "".
    EXPECT_NE(back->find_key("empty"), nullptr);
    EXPECT_EQ(back->get_string("empty"), "");
}

struct ReadCase {
    const char* text;
    int error;
    bool key;
};

TEST(ConfKeyReader, EveryErrorCode) {
    // Empty or comment-only text gives no error and no key. TokensLeft is the only error here that
    // still answers the parsed key. A stray closing brace after a complete key counts as Lexical.
    const ReadCase cases[] = {
        {"", 0, false},
        {"   // only a comment\n", 0, false},
        {"a = b", 0, true},
        {"a = b c", ConfKeyFactory::TokensLeft, true},
        {"a = { b = c } d", ConfKeyFactory::TokensLeft, true},
        {"a =", ConfKeyFactory::NothingAfterEquals, false},
        {"a = { x y", ConfKeyFactory::Lexical, false},
        {"a = \"open\nb", ConfKeyFactory::Lexical, false},
        {"a = b }", ConfKeyFactory::Lexical, false},
        {"a = { b = c d }", ConfKeyFactory::KeyNotClosed, false},
        {"a = { b = c x }", ConfKeyFactory::KeyNotClosed, false},
        {"a = { b = { c d }", ConfKeyFactory::Lexical, false},
        {"a = { b = { }", ConfKeyFactory::Lexical, false},
        {"a = } {", ConfKeyFactory::Lexical, false},
        {"= a b", ConfKeyFactory::BadToken, false},
        {"a b c", ConfKeyFactory::BadToken, false},
        {"a = { b = }", ConfKeyFactory::KeyNotClosed, false},
    };
    for (const auto& c : cases) {
        // 99 matches no expected code, so each case proves the error is actually written;
        // get_last_error must agree with it.
        int error = 99;
        auto key = ConfKeyFactory::shared().create_from_text(c.text, error);
        EXPECT_EQ(error, c.error) << '"' << c.text << '"';
        EXPECT_EQ(ConfKeyFactory::shared().get_last_error(), c.error) << c.text;
        EXPECT_EQ(key != nullptr, c.key) << '"' << c.text << '"';
    }
}

TEST(ConfKeyReader, CommentsAreDroppedQuotedSlashesKept) {
    auto key =
        ConfKeyFactory::shared().create_from_text("r = { a = b // note\n c = \"b // note\" }");
    auto* r = dynamic_cast<ConfKeyMulti*>(key.get());
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->get_string("a"), "b");
    EXPECT_EQ(r->get_string("c"), "b // note");
    // Two children show that the comment after b became neither part of its value nor a key of its
    // own.
    EXPECT_EQ(r->get_nbr_children(), 2);
}

TEST(ConfKeyReader, NestedListsKeepTheirShape) {
    // Braces without an equals sign make list items, and nested braces make a nested list: a and
    // {x y} are the two items, and y is the second item of the inner list.
    auto key = ConfKeyFactory::shared().create_from_text("k = { a { x y } }");
    auto* data = dynamic_cast<ConfKeyData*>(key.get());
    ASSERT_NE(data, nullptr);
    auto& list = dynamic_cast<ConfKeyContentMulti&>(data->use_content());
    ASSERT_EQ(list.get_nbr_items(), 2);
    EXPECT_EQ(dynamic_cast<ConfKeyContentString&>(list.use_item(0)).get_string(), "a");
    auto& inner = dynamic_cast<ConfKeyContentMulti&>(list.use_item(1));
    ASSERT_EQ(inner.get_nbr_items(), 2);
    EXPECT_EQ(dynamic_cast<ConfKeyContentString&>(inner.use_item(1)).get_string(), "y");
}

TEST(ConfKeyReader, AnEmptyKeyWithChildrenReadsAsAnEmptyList) {
    // Empty braces read back as a ConfKeyData holding an empty list, not as a ConfKeyMulti, so a
    // written empty ConfKeyMulti changes type on the round trip.
    auto key = ConfKeyFactory::shared().create_from_text("empty =\n{\n}");
    auto* data = dynamic_cast<ConfKeyData*>(key.get());
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(dynamic_cast<ConfKeyContentMulti&>(data->use_content()).get_nbr_items(), 0);
}

TEST(ConfKeyPaths, BothSeparatorsAndInvalidPaths) {
    auto tree = example_tree();
    EXPECT_EQ(tree->get_string("midi/port_in/name"), "In Port 1");
    EXPECT_EQ(tree->get_string("midi\\port_in\\name"), "In Port 1");
    EXPECT_EQ(tree->find_key("midi/port_in/name"), tree->find_key("midi\\port_in/name"));
    // A missing segment, or a step into a data key, answers "" instead of throwing; only paths
    // with an empty segment throw.
    EXPECT_EQ(tree->get_string("midi/port_out/name"), "");
    EXPECT_EQ(tree->get_string("version/x"), "");
    EXPECT_THROW(tree->find_key("midi//x"), std::runtime_error);
    EXPECT_THROW(tree->find_key(""), std::runtime_error);
    EXPECT_THROW(tree->find_key("/midi"), std::runtime_error);
    // find_child answers the index of a child that has children, searching from the given start:
    // midi is at 1, so a search from 2 finds nothing.
    EXPECT_EQ(tree->find_child("midi"), 1);
    EXPECT_EQ(tree->find_child("version"), -1); // not a key with children
    EXPECT_EQ(tree->find_child("midi", 2), -1);
}

TEST(ConfKeyTree, RepeatedNamesAreKeptAndAddKeyReplacesTheFirst) {
    auto key = ConfKeyFactory::shared().create_from_text("r = { a = 1 a = 2 }");
    auto* r = dynamic_cast<ConfKeyMulti*>(key.get());
    ASSERT_NE(r, nullptr);
    ASSERT_EQ(r->get_nbr_children(), 2);
    EXPECT_EQ(r->get_string("a"), "1");
    // add_key replaces the first key of the same name in place, so the count stays 2 and the
    // second a keeps "2".
    r->add_key(std::make_unique<ConfKeyData>("a", "3"));
    ASSERT_EQ(r->get_nbr_children(), 2);
    EXPECT_EQ(r->get_string("a"), "3");
    EXPECT_EQ(dynamic_cast<ConfKeyContentString&>(
                  dynamic_cast<ConfKeyData&>(r->use_child(1)).use_content())
                  .get_string(),
              "2");
    // The clone must write exactly the same text, duplicates and order included.
    auto copy = r->clone();
    std::string a, b;
    r->write_to_string(a);
    dynamic_cast<ConfKeyMulti&>(*copy).write_to_string(b);
    EXPECT_EQ(a, b);
}

// Two loads at once on the shared reader must not disturb each other.
TEST(ConfKeyReaderConcurrent, TwoLoadsAtOnce) {
    std::string big = "r = {\n";
    for (int i = 0; i < 200; ++i)
        big += " k" + std::to_string(i) + " = v" + std::to_string(i) + "\n";
    big += "}";
    // Each thread writes only its own flag, so the results are never shared. Checking k199
    // confirms the last of the 200 keys was parsed.
    auto check = [&](int rounds, bool* ok) {
        for (int i = 0; i < rounds; ++i) {
            int error = 1;
            auto key = ConfKeyFactory::shared().create_from_text(big, error);
            auto* r = dynamic_cast<ConfKeyMulti*>(key.get());
            if (error != 0 || r == nullptr || r->get_nbr_children() != 200 ||
                r->get_string("k199") != "v199")
                *ok = false;
        }
    };
    bool ok1 = true, ok2 = true;
    std::thread a(check, 50, &ok1), b(check, 50, &ok2);
    a.join();
    b.join();
    EXPECT_TRUE(ok1 && ok2);
}

} // namespace
