/*
 * Runs parse_render_args over argument lists and checks either the RenderOptions it fills in or
 * the message it gives. Accepted cases show the separate and the '=' form of each option, options
 * placed after the file names, a later scalar option replacing an earlier one, list options kept
 * in command-line order, and '--' or a lone '-' as file names. Rejected cases must name the
 * problem on one line and leave the options as they were before the call.
 */
#include "render/render_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using offline::RenderOptions;
using Params = std::vector<std::pair<std::string, std::string>>;

// Takes the list by value so it can put a program name in front and hand out writable char
// pointers into its own strings; those pointers live only for this call, and argc counts the
// strings without the closing null entry.
bool parse(std::vector<std::string> args, RenderOptions& o, std::string& error) {
    args.insert(args.begin(), "moxidel-render");
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    return offline::parse_render_args(static_cast<int>(args.size()), argv.data(), o, error);
}

// Expected results of one accepted command line; where an option is absent the cases expect a
// block of 512 and a tail of 2 seconds.
struct GoodCase {
    std::vector<std::string> args;
    std::string input, output;
    Params params;
    std::optional<double> tempo;
    int block;
    double tail;
};

TEST(ParseRenderArgs, AcceptsWellFormedCommandLines) {
    const GoodCase cases[] = {
        {{"in.wav", "out.wav"}, "in.wav", "out.wav", {}, std::nullopt, 512, 2.0},
        {{"--param", "D1 fdbk=50%", "--param", "Gain=-3 dB", "a.flac", "b.wav"},
         "a.flac",
         "b.wav",
         {{"D1 fdbk", "50%"}, {"Gain", "-3 dB"}},
         std::nullopt,
         512,
         2.0},
        {{"--param", "Mode=a=b", "i", "o"}, "i", "o", {{"Mode", "a=b"}}, std::nullopt, 512, 2.0},
        {{"--param", "Gain=", "i", "o"}, "i", "o", {{"Gain", ""}}, std::nullopt, 512, 2.0},
        {{"--tempo", "92.5", "--block", "1", "--tail", "0", "i", "o"}, "i", "o", {}, 92.5, 1, 0.0},
        {{"i", "--block", "65536", "o", "--tail", "600"}, "i", "o", {}, std::nullopt, 65536, 600},
        {{"--tempo=140", "--param=Gain=1", "--block=7", "--tail=0.25", "i", "o"},
         "i",
         "o",
         {{"Gain", "1"}},
         140.0,
         7,
         0.25},
        {{"--tempo", "90", "--tempo", "100", "i", "o"}, "i", "o", {}, 100.0, 512, 2.0},
        {{"--", "-in.wav", "--out.wav"}, "-in.wav", "--out.wav", {}, std::nullopt, 512, 2.0},
        {{"-", "out.wav"}, "-", "out.wav", {}, std::nullopt, 512, 2.0},
    };
    for (const auto& c : cases) {
        const std::string label = testing::PrintToString(c.args);
        RenderOptions o;
        // A leftover entry that must be gone afterwards, which shows the parsed list replaces the
        // old one instead of being added to it.
        o.params = {{"stale", "x"}};
        std::string error;
        ASSERT_TRUE(parse(c.args, o, error)) << label << ": " << error;
        EXPECT_EQ(o.input, c.input) << label;
        EXPECT_EQ(o.output, c.output) << label;
        EXPECT_EQ(o.params, c.params) << label;
        EXPECT_EQ(o.tempo, c.tempo) << label;
        EXPECT_EQ(o.block, c.block) << label;
        EXPECT_DOUBLE_EQ(o.tail_seconds, c.tail) << label;
    }
}

struct BadCase {
    std::vector<std::string> args;
    std::string problem; // part of the message
};

// Values for --value stay in the order given and are stored as numbers rather than text.
TEST(ParseRenderArgs, TakesNormalizedValuesInOrder) {
    RenderOptions o;
    std::string error;
    ASSERT_TRUE(parse({"--value", "Flags=0.375", "--value=D1 filt type=0", "i", "o"}, o, error))
        << error;
    EXPECT_EQ(o.values, (std::vector<std::pair<std::string, double>>{{"Flags", 0.375},
                                                                     {"D1 filt type", 0.0}}));
}

// MIDI takes TIME:BYTES with three hex bytes, spaced or run together; the rejected list covers a
// missing time, two or four bytes, a first byte below 0x80, a later byte of 0x80 or more, a
// non-hex digit, a negative time and a one-digit byte.
TEST(ParseRenderArgs, TakesMidiMessagesInHexWithTheirTime) {
    RenderOptions o;
    std::string error;
    ASSERT_TRUE(parse({"--midi", "2.5:B0 07 7F", "--midi=0:90403c", "i", "o"}, o, error)) << error;
    using M = RenderOptions::MidiMessage;
    EXPECT_EQ(o.midi, (std::vector<M>{{2.5, {0xB0, 0x07, 0x7F}}, {0.0, {0x90, 0x40, 0x3C}}}));
    for (const char* bad : {"B0 07 7F", "1:B0 07", "1:B0 07 7F 00", "1:07 07 7F", "1:B0 80 00",
                            "1:B0 0G 00", "-1:B0 07 7F", "1:B0 7 7F"}) {
        RenderOptions b;
        EXPECT_FALSE(parse({"--midi", bad, "i", "o"}, b, error)) << bad;
        EXPECT_NE(error.find("--midi"), std::string::npos) << bad;
    }
}

TEST(ParseRenderArgs, TakesAutomationWithItsTime) {
    RenderOptions o;
    std::string error;
    ASSERT_TRUE(
        parse({"--automate", "1.5:Flags=0.3125", "--automate=0:D1 fdbk=1", "i", "o"}, o, error))
        << error;
    using A = RenderOptions::Automation;
    EXPECT_EQ(o.automation, (std::vector<A>{{1.5, "Flags", 0.3125}, {0.0, "D1 fdbk", 1.0}}));
    // Rejected: no time, an empty name, a time that is not a number or is negative, a value above
    // 1, and no value at all.
    for (const char* bad :
         {"Flags=0.5", "1.5:=0.5", "x:Flags=0.5", "-1:Flags=0.5", "1:Flags=2", "1:Flags"}) {
        RenderOptions b;
        EXPECT_FALSE(parse({"--automate", bad, "i", "o"}, b, error)) << bad;
        EXPECT_NE(error.find("--automate"), std::string::npos) << bad;
    }
}

// --list-programs is accepted with no file names; a program number must be a non-negative whole
// number.
TEST(ParseRenderArgs, ProgramsByNumberAndTheirList) {
    RenderOptions o;
    std::string error;
    ASSERT_TRUE(parse({"--program", "12", "i", "o"}, o, error)) << error;
    EXPECT_EQ(o.program, 12);
    RenderOptions list;
    ASSERT_TRUE(parse({"--list-programs"}, list, error)) << error;
    EXPECT_TRUE(list.list_programs);
    for (const char* bad : {"-1", "x", ""}) {
        RenderOptions b;
        EXPECT_FALSE(parse({"--program", bad, "i", "o"}, b, error)) << bad;
        EXPECT_NE(error.find("--program"), std::string::npos) << bad;
    }
}

// Every case starts from options with input, block and params already set and requires them
// unchanged after the failure, so a problem found late in the command line must not leave values
// from earlier options behind.
TEST(ParseRenderArgs, NamesTheProblemAndLeavesOptionsAlone) {
    // The cases fix the accepted ranges: a positive, finite tempo with no suffix, a block of 1 to
    // 65536 in plain digits, a tail of 0 to 600 seconds, and a --value number within 0..1; option
    // names must match in full, so --params is unknown.
    const BadCase cases[] = {
        {{}, "missing INPUT and OUTPUT"},
        {{"in.wav"}, "missing OUTPUT"},
        {{"a", "b", "c"}, "unexpected argument \"c\""},
        {{"--param", "Gain", "i", "o"}, "--param needs NAME=TEXT"},
        {{"--param", "=1", "i", "o"}, "no parameter name"},
        {{"--param"}, "--param needs a value"},
        {{"--tempo", "0", "i", "o"}, "--tempo"},
        {{"--tempo", "-120", "i", "o"}, "--tempo"},
        {{"--tempo", "120bpm", "i", "o"}, "--tempo"},
        {{"--tempo", "inf", "i", "o"}, "--tempo"},
        {{"--tempo", "nan", "i", "o"}, "--tempo"},
        {{"--tempo", "", "i", "o"}, "--tempo"},
        {{"--tempo=", "i", "o"}, "--tempo"},
        {{"--block", "0", "i", "o"}, "--block"},
        {{"--block", "65537", "i", "o"}, "--block"},
        {{"--block", "1.5", "i", "o"}, "--block"},
        {{"--block", "+8", "i", "o"}, "--block"},
        {{"--block", "99999999999", "i", "o"}, "--block"},
        {{"--block", "many", "i", "o"}, "--block"},
        {{"--tail", "-1", "i", "o"}, "--tail"},
        {{"--tail", "600.5", "i", "o"}, "--tail"},
        {{"--tail", "2s", "i", "o"}, "--tail"},
        {{"i", "o", "--tail"}, "--tail needs a value"},
        {{"--value", "Flags", "i", "o"}, "--value needs NAME=X"},
        {{"--value", "=0.5", "i", "o"}, "--value needs NAME=X"},
        {{"--value", "Flags=1.5", "i", "o"}, "--value needs NAME=X"},
        {{"--value", "Flags=-0.1", "i", "o"}, "--value needs NAME=X"},
        {{"--value", "Flags=half", "i", "o"}, "--value needs NAME=X"},
        {{"--frobnicate", "i", "o"}, "unknown option --frobnicate"},
        {{"-x", "i", "o"}, "unknown option -x"},
        {{"--params=Gain=1", "i", "o"}, "unknown option --params=Gain=1"},
        {{"--tempo", "1\n2", "i", "o"}, "--tempo"},
    };
    for (const auto& c : cases) {
        const std::string label = testing::PrintToString(c.args);
        RenderOptions o;
        o.input = "keep";
        o.block = 77;
        o.params = {{"Gain", "1"}};
        std::string error;
        EXPECT_FALSE(parse(c.args, o, error)) << label;
        EXPECT_NE(error.find(c.problem), std::string::npos) << label << ": " << error;
        // A value holding a line break, as in the last case, must not carry it into the message.
        EXPECT_EQ(error.find('\n'), std::string::npos) << label << ": " << error;
        EXPECT_EQ(o.input, "keep") << label;
        EXPECT_EQ(o.block, 77) << label;
        EXPECT_EQ(o.params, (Params{{"Gain", "1"}})) << label;
    }
}

} // namespace
