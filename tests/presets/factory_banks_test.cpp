#include "presets/bank_file.h"
#include "program_report/program_analysis.h"
#include "support/algo_rig.h"
#include "support/signal.h"
#include "sys/resources.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

using namespace testing_support;

namespace {

TEST(Resources, FoundByNameInAnyCaseAndByType) {
    const sys::Resource r = sys::get_resource("static_presets", "VXPB");
    ASSERT_NE(r.data, nullptr);
    EXPECT_EQ(r.size, 8u + 19048u);
    EXPECT_EQ(sys::get_resource("STATIC_Presets", "vxpb").data, r.data);
    EXPECT_EQ(sys::get_resource("static_presets", "APIC").data, nullptr);
    EXPECT_EQ(sys::get_resource("static_preset", "VXPB").data, nullptr);
    EXPECT_EQ(sys::get_resource(nullptr, "VXPB").data, nullptr);
}

struct BankCase {
    const char* name;
    int programs;
};

TEST(FactoryBanks, ParseIntoProgramsOf121Values) {
    for (const auto& c : {BankCase{"static_presets", 34}, BankCase{"default_preset_bank", 8}}) {
        zevu::BankManager bank;
        ASSERT_EQ(zevu::load_bank_resource(c.name, bank), 0) << c.name;
        EXPECT_EQ(bank.get_nbr_programs(), c.programs) << c.name;
        std::set<std::string> names;
        for (int i = 0; i < bank.get_nbr_programs(); ++i) {
            const zevu::ProgramSlot& p = bank.use_program(i);
            EXPECT_EQ(p.get_nbr_params(), 121);
            EXPECT_EQ(p.get_serialized_size(), 560);
            EXPECT_EQ(p.get_tag(), 0u);
            EXPECT_EQ(p.get_extra_size(), 0);
            // Hosts show 24 characters of a program name.
            EXPECT_FALSE(p.get_name().empty());
            EXPECT_LE(p.get_name().size(), 24u) << p.get_name();
            names.insert(p.get_name());
            for (int k = 0; k < 121; ++k) {
                EXPECT_GE(p.get_param(k), 0.0f);
                EXPECT_LE(p.get_param(k), 1.0f);
            }
        }
        EXPECT_EQ(names.size(), static_cast<std::size_t>(c.programs))
            << "names repeat in " << c.name;
    }
    zevu::BankManager bank;
    EXPECT_EQ(zevu::load_bank_resource("no_such_bank", bank), zevu::BankResourceMissing);
}

constexpr std::size_t Rate = 44100;

// The phrase the demo uses stands in for music: rhythmic, two seconds of it, then silence
// up to `seconds`.
std::vector<float> test_phrase(unsigned seed, std::size_t seconds = 3) {
    std::vector<float> v(Rate * seconds, 0.0f);
    const auto n = noise(v.size(), seed);
    for (std::size_t i = 0; i < Rate * 2; ++i) {
        const std::size_t beat = i % 11025; // eighths at 120 BPM: a quarter of a second
        v[i] = 0.5f * n[i] * std::exp(-static_cast<float>(beat) / 1500.0f);
    }
    return v;
}

bool holds_its_loop(AlgoRig& rig) {
    return (static_cast<int>(rig.param("Flags")->get_value()) & 16) != 0;
}

// Every factory program and preset memory: finite output, and not much louder than the input.
TEST(FactoryBanks, ProgramsAreSafeAndNotMuchLouderThanTheInput) {
    for (const char* bank_name : {"static_presets", "default_preset_bank"}) {
        zevu::BankManager bank;
        ASSERT_EQ(zevu::load_bank_resource(bank_name, bank), 0);
        const auto l = test_phrase(1), r = test_phrase(2);
        const double in_rms = rms(l.data(), 44100 * 2);
        for (int i = 0; i < bank.get_nbr_programs(); ++i) {
            const zevu::ProgramSlot& program = bank.use_program(i);
            AlgoRig rig;
            rig.algo->load_program(program);
            auto out = rig.run(l, r, 512);
            const double out_rms =
                std::max(rms(out[0].data(), 44100 * 2), rms(out[1].data(), 44100 * 2));
            bool finite = true;
            for (const auto& ch : out)
                for (float s : ch)
                    finite = finite && std::isfinite(s) && std::fabs(s) < 4.0f;
            EXPECT_TRUE(finite) << program.get_name();
            EXPECT_LT(db(out_rms / in_rms), 4.0) << program.get_name();
            // A held loop ignores new input: a program saved holding one loads silent.
            EXPECT_FALSE(holds_its_loop(rig)) << program.get_name();
            EXPECT_GT(db(out_rms / in_rms), -12.0) << program.get_name();
        }
    }
}

// The output's level in dB of the input's, per two-second window from `from` seconds on (the
// longest echo in the banks is 4 beats, two seconds at 120 BPM, so every window holds a whole
// round of the loops); the louder side counts.
std::vector<double> window_levels(const std::vector<std::vector<float>>& out, double in_rms,
                                  std::size_t from) {
    std::vector<double> levels;
    for (std::size_t at = from * Rate; at + 2 * Rate <= out[0].size(); at += 2 * Rate) {
        const double level =
            std::max(rms(out[0].data() + at, 2 * Rate), rms(out[1].data() + at, 2 * Rate));
        levels.push_back(db(std::max(level, 1e-30) / in_rms));
    }
    return levels;
}

std::string show(const std::vector<double>& levels) {
    std::string text;
    for (double l : levels) {
        text += ' ';
        text += std::to_string(std::lround(l));
    }
    text += " dB";
    return text;
}

// Once the input stops, the echoes of every program die away: each two seconds quieter than
// the two before, until they are gone, by at least 20 dB over ten seconds (the slowest
// programs, long lines with 62 to 70 % feedback, lose about 30), and 60 dB down (extrapolated
// from the decline where the render ends first) within the longest tail a program may have.
TEST(FactoryBanks, EchoesDieAwayWithinTheLongestTail) {
    constexpr double Gone = -120.0;
    constexpr double LongestTail = 30.0; // seconds to -60 dB
    struct Source {
        const char* name;
        std::vector<float> left, right;
    };
    const auto phrase = test_phrase(1, 14);
    const Source sources[] = {{"centred mono", phrase, phrase},
                              {"wide stereo", phrase, test_phrase(2, 14)}};
    const double in_rms = rms(phrase.data(), Rate * 2);
    for (const char* bank_name : {"static_presets", "default_preset_bank"}) {
        zevu::BankManager bank;
        ASSERT_EQ(zevu::load_bank_resource(bank_name, bank), 0);
        for (int i = 0; i < bank.get_nbr_programs(); ++i) {
            const zevu::ProgramSlot& program = bank.use_program(i);
            for (const Source& s : sources) {
                const std::string what = program.get_name() + ", " + s.name + ":";
                AlgoRig rig;
                rig.algo->load_program(program);
                const auto out = rig.run(s.left, s.right, 512);
                const auto levels = window_levels(out, in_rms, 2);
                ASSERT_EQ(levels.size(), 6u);
                for (std::size_t k = 1; k < levels.size() && levels[k - 1] > Gone; ++k)
                    EXPECT_LT(levels[k], levels[k - 1]) << what << show(levels);
                EXPECT_LT(levels.back(), levels.front() - 20.0) << what << show(levels);
                bool extrapolated = false;
                const double tail = programs::decay_time({out[0], out[1]}, Rate, 2.0, extrapolated,
                                                         programs::LongestGap);
                EXPECT_GE(tail, 0.0) << what << " does not decay";
                EXPECT_LT(tail, LongestTail) << what;
            }
        }
    }
}

TEST(FactoryBanks, ProgramZeroIsACleanEchoOfTheInput) {
    zevu::BankManager bank;
    ASSERT_EQ(zevu::load_bank_resource("static_presets", bank), 0);
    AlgoRig rig;
    rig.algo->load_program(bank.use_program(0));
    std::vector<float> in(44100, 0.0f);
    in[0] = 1.0f;
    const auto out = rig.run(in, in, 512);
    EXPECT_FLOAT_EQ(out[0][0], 1.0f); // the direct sound untouched
    int echoes = 0;
    for (std::size_t i = 1; i < in.size(); ++i)
        echoes += std::fabs(out[0][i]) > 1e-3f;
    EXPECT_GE(echoes, 2);
    EXPECT_LE(echoes, 8); // clean: single-sample echoes, no smearing
}

} // namespace
