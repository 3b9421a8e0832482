/*
 * Tests the bank text compiler, which turns [Name] sections of NAME = VALUE lines into programs of
 * a BankManager, using the algorithm's own parameter names and value texts. Values are checked by
 * loading each compiled program into a fresh algorithm. Each kind of malformed input must be
 * refused with a message naming its line.
 */
#include "bankc/bank_text.h"
#include "dsp/algo.h"
#include "support/test_params.h"

#include <gtest/gtest.h>

namespace {

struct Compiled {
    bool ok;
    zevu::BankManager bank;
    std::string error;
};

// Each call gets a fresh, initialized algorithm that supplies the parameters the compiler looks
// names up in.
Compiled compile(const std::string& text) {
    Algo algo;
    algo.init();
    Compiled c;
    c.ok = factory::compile_bank_text(text, algo, c.bank, c.error);
    return c;
}

// The value a compiled program holds for a parameter, read back through a fresh algorithm.
double value_of(const zevu::ProgramSlot& slot, const std::string& name) {
    // Defaults are reset before loading. An unknown name returns -1, which none of the expected
    // values below equals.
    Algo algo;
    algo.init();
    algo.reset_params();
    algo.load_program(slot);
    for (int i = 0; i < algo.get_nbr_params(); ++i)
        if (testing_support::name_of(*algo.use_param(i)) == name)
            return algo.use_param(i)->get_value();
    return -1;
}

TEST(BankText, CompilesProgramsFromTheParametersOwnTexts) {
    // Comment lines, blank lines and spaces inside the brackets are all accepted; "[ Second ]"
    // yields the name "Second".
    const Compiled c = compile("# a comment\n"
                               "[First]\n"
                               "D1 time = 3/8\n"
                               "D1 fdbk = 62.5\n"
                               "\n"
                               "[ Second ]\n"
                               "Flags = BT 2 SL\n"
                               "D2 filt type = Low-pass\n"
                               "D1 disto type = @0.5\n"
                               "Tap 2 pan LFO WF = Red Noise\n"
                               "D1 HS level = -oo\n");
    ASSERT_TRUE(c.ok) << c.error;
    ASSERT_EQ(c.bank.get_nbr_programs(), 2);
    const zevu::ProgramSlot& first = c.bank.use_program(0);
    const zevu::ProgramSlot& second = c.bank.use_program(1);
    EXPECT_EQ(first.get_name(), "First");
    EXPECT_EQ(second.get_name(), "Second");
    // A program holds all 121 parameters, not only the ones its section names.
    EXPECT_EQ(first.get_nbr_params(), 121);
    EXPECT_NEAR(value_of(first, "D1 time"), 0.375, 1e-5);
    EXPECT_NEAR(value_of(first, "D1 fdbk"), 0.625, 1e-6);
    EXPECT_NEAR(value_of(first, "Flags"), 64, 1e-9);      // unnamed: the default
    EXPECT_NEAR(value_of(second, "D1 time"), 0.75, 1e-5); // each program starts from the defaults
    // The flags text "BT 2 SL" gives 112, written here as 64 + 32 + 16.
    EXPECT_NEAR(value_of(second, "Flags"), 64 + 32 + 16, 1e-9);
    EXPECT_NEAR(value_of(second, "D2 filt type"), 0, 1e-9);
    // The "@" form sets the value directly; @1.5 is refused in the next test.
    EXPECT_NEAR(value_of(second, "D1 disto type"), 0.5, 1e-6);
    EXPECT_NEAR(value_of(second, "Tap 2 pan LFO WF"), 9, 1e-9);
    EXPECT_NEAR(value_of(second, "D1 HS level"), 0, 1e-9);
}

TEST(BankText, ProblemsNameTheirLine) {
    struct Case {
        const char* text;
        const char* error;
    };
    // Line numbers count blank lines, value texts must match exactly, and a text with no program
    // at all gets a message without a line number.
    const Case cases[] = {
        {"[A]\nD3 time = 1\n", "line 2: no parameter named \"D3 time\""},
        {"[A]\n\nD1 fdbk = lots\n", "line 3: \"lots\" is not a value of D1 fdbk"},
        {"[A]\nD1 filt type = Lowpass\n", "line 2: \"Lowpass\" is not a value of D1 filt type"},
        {"[A]\nD1 disto type = @1.5\n", "line 2: \"@1.5\" is not a value of D1 disto type"},
        {"D1 fdbk = 50\n", "line 1: a setting outside a program"},
        {"[A]\nD1 fdbk 50\n", "line 2: expected NAME = VALUE"},
        {"[]\n", "line 1: a program starts with [Name]"},
        {"[A\n", "line 1: a program starts with [Name]"},
        {"# nothing\n", "no program"},
    };
    for (const auto& c : cases) {
        const Compiled r = compile(c.text);
        EXPECT_FALSE(r.ok) << c.text;
        EXPECT_EQ(r.error, c.error) << c.text;
    }
}

} // namespace
