#include "presets/bank_file.h"
#include "program_report/program_analysis.h"
#include "program_report/program_sources.h"
#include "support/algo_rig.h"
#include "support/signal.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <string>

using namespace testing_support;

namespace {

constexpr double Rate = 44100.0;
constexpr const char* Banks[] = {"static_presets", "default_preset_bank"};

zevu::BankManager load(const char* name) {
    zevu::BankManager bank;
    if (zevu::load_bank_resource(name, bank) != 0) throw std::runtime_error(name);
    return bank;
}

programs::Stereo run(const zevu::ProgramSlot& program, const programs::Stereo& source,
                     const std::map<std::size_t, std::function<void(AlgoRig&)>>& at = {}) {
    AlgoRig rig(static_cast<float>(Rate));
    rig.algo->load_program(program);
    std::map<std::size_t, std::function<void()>> actions;
    for (const auto& [frame, action] : at)
        actions[frame] = [&rig, action] { action(rig); };
    auto out = rig.run(source.left, source.right, 512, actions);
    return {std::move(out[0]), std::move(out[1])};
}

bool contains(const std::string& name, const char* word) {
    return name.find(word) != std::string::npos;
}

// A program named for ping-pong throws each echo of a centred sound to the other side from the
// one before, at least four times, while the direct sound stays in the middle.
TEST(ProgramCharacter, PingPongsAlternateSidesOnACentredSource) {
    const programs::Source click = programs::centred_click(Rate, 3.0);
    for (const char* bank_name : Banks) {
        const zevu::BankManager bank = load(bank_name);
        int found = 0;
        for (int i = 0; i < bank.get_nbr_programs(); ++i) {
            const zevu::ProgramSlot& program = bank.use_program(i);
            if (!contains(program.get_name(), "Ping-Pong")) continue;
            ++found;
            const programs::Stereo out = run(program, click.audio);
            EXPECT_FLOAT_EQ(out.left[0], out.right[0]) << program.get_name();
            EXPECT_GT(out.left[0], 0.25f) << program.get_name();
            const auto echoes = programs::find_echoes(out, Rate, 4, 0.005, 40.0);
            ASSERT_EQ(echoes.size(), 4u) << program.get_name();
            for (std::size_t k = 0; k < echoes.size(); ++k) {
                EXPECT_GT(std::fabs(echoes[k].balance), 0.6)
                    << program.get_name() << ", echo " << k << " at " << echoes[k].seconds;
                if (k > 0) {
                    EXPECT_LT(echoes[k].balance * echoes[k - 1].balance, 0.0)
                        << program.get_name() << ", echo " << k << " stays on its side";
                }
            }
        }
        EXPECT_GE(found, 1) << bank_name << " has no ping-pong to check";
    }
}

// On a centred mono phrase and on a wide stereo one, every program and memory is heard (its
// output near the dry level, its effect clearly there) and none is more than 4 dB louder than
// the dry.
TEST(ProgramCharacter, NoProgramIsSilentOrMuchLouderThanTheDry) {
    const programs::Source sources[] = {programs::centred_phrase(Rate, 5.0),
                                        programs::wide_phrase(Rate, 5.0)};
    for (const char* bank_name : Banks) {
        const zevu::BankManager bank = load(bank_name);
        for (int i = 0; i < bank.get_nbr_programs(); ++i) {
            const zevu::ProgramSlot& program = bank.use_program(i);
            for (const programs::Source& s : sources) {
                const programs::Stereo out = run(program, s.audio);
                const double dry = programs::rms(s.audio);
                const double out_db = db(programs::rms(out) / dry);
                const double wet_db = db(programs::rms(programs::wet_part(out, s.audio)) / dry);
                const std::string what = program.get_name() + ", " + s.name;
                EXPECT_LT(out_db, 4.0) << what;
                EXPECT_GT(out_db, -6.0) << what;
                EXPECT_GT(wet_db, -18.0) << what << ": the effect is hardly heard";
            }
        }
    }
}

// The freeze program loads as a long echo that lets the phrase in; switching the sustain loop
// on while it rings holds what it caught at a steady level.
TEST(ProgramCharacter, TheFreezeProgramLetsSoundInAndHoldsItWhenSustainSwitchesOn) {
    const zevu::BankManager bank = load("static_presets");
    const programs::Source phrase = programs::centred_phrase(Rate, 12.0);
    int found = 0;
    for (int i = 0; i < bank.get_nbr_programs(); ++i) {
        const zevu::ProgramSlot& program = bank.use_program(i);
        if (!contains(program.get_name(), "Freeze")) continue;
        ++found;
        const programs::Stereo out =
            run(program, phrase.audio, {{static_cast<std::size_t>(2.5 * Rate), [](AlgoRig& rig) {
                                             const double flags = rig.param("Flags")->get_value();
                                             rig.set("Flags", flags + 16);
                                         }}});
        const double dry = programs::rms(phrase.audio);
        // While the phrase plays the dry sound and the echoes are heard.
        const auto window = [&](double from, double seconds) {
            const auto a = static_cast<std::size_t>(from * Rate),
                       n = static_cast<std::size_t>(seconds * Rate);
            return programs::Stereo{{out.left.begin() + a, out.left.begin() + a + n},
                                    {out.right.begin() + a, out.right.begin() + a + n}};
        };
        EXPECT_GT(db(programs::rms(window(0.0, 2.5)) / dry), -6.0) << program.get_name();
        // Held: every two seconds from 4 s on as loud as the first.
        const double first = db(programs::rms(window(4.0, 2.0)) / dry);
        EXPECT_GT(first, -30.0) << program.get_name() << " caught nothing";
        for (double at : {6.0, 8.0})
            EXPECT_NEAR(db(programs::rms(window(at, 2.0)) / dry), first, 0.5)
                << program.get_name() << " at " << at << " s";
    }
    EXPECT_EQ(found, 1);
}

// What a listener tells programs apart by, from one centred click: when the first echo comes
// and where, how loud the effect is, its tone, its width and how long it rings.
struct Character {
    std::string name;
    double first_echo = -1.0, balance = 0.0, wet_db = 0.0, centroid = 0.0, width = 0.0, decay = 0.0;
};

bool alike(const Character& a, const Character& b) {
    const bool same_first = (a.first_echo < 0.0 && b.first_echo < 0.0) ||
                            (a.first_echo >= 0.0 && b.first_echo >= 0.0 &&
                             std::fabs(a.first_echo - b.first_echo) < 0.03 * a.first_echo &&
                             std::fabs(a.balance - b.balance) < 0.3);
    return same_first && std::fabs(a.wet_db - b.wet_db) < 2.0 &&
           std::fabs(std::log(a.centroid / b.centroid)) < std::log(1.15) &&
           std::fabs(a.width - b.width) < 0.05 &&
           std::fabs(std::log(a.decay / b.decay)) < std::log(1.25);
}

// A musician scrolling the factory list hears a new idea at every step: no two programs
// share their first echo, effect level, tone, width and ring all at once.
TEST(ProgramCharacter, NoTwoFactoryProgramsSoundAlike) {
    const zevu::BankManager bank = load("static_presets");
    const programs::Source click = programs::centred_click(Rate, 6.0);
    std::vector<Character> all;
    for (int i = 0; i < bank.get_nbr_programs(); ++i) {
        const zevu::ProgramSlot& program = bank.use_program(i);
        const programs::Stereo out = run(program, click.audio);
        const programs::Stereo wet = programs::wet_part(out, click.audio);
        Character c;
        c.name = program.get_name();
        const auto echoes = programs::find_echoes(out, Rate, 1, 0.005, 30.0);
        if (!echoes.empty()) {
            c.first_echo = echoes[0].seconds;
            c.balance = echoes[0].balance;
        }
        c.wet_db = db(programs::rms(wet) / programs::rms(click.audio));
        // The tone from the first 1.5 s, where the echoes are loudest.
        const std::size_t head = 1 << 16;
        c.centroid = programs::spectral_centroid({{wet.left.begin(), wet.left.begin() + head},
                                                  {wet.right.begin(), wet.right.begin() + head}},
                                                 Rate);
        c.width = programs::stereo_width(wet);
        bool extrapolated = false;
        c.decay = programs::decay_time(out, Rate, 0.0, extrapolated, programs::LongestGap);
        ASSERT_GT(c.decay, 0.0) << c.name;
        ASSERT_GT(c.centroid, 0.0) << c.name;
        all.push_back(c);
    }
    for (std::size_t a = 0; a < all.size(); ++a)
        for (std::size_t b = a + 1; b < all.size(); ++b)
            EXPECT_FALSE(alike(all[a], all[b])) << all[a].name << " and " << all[b].name;
}

} // namespace
