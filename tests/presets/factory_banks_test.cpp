#include "presets/bank_file.h"
#include "support/algo_rig.h"
#include "support/signal.h"
#include "sys/resources.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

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

// The phrase the demo uses stands in for music: rhythmic, with silence after it.
std::vector<float> test_phrase(unsigned seed) {
    std::vector<float> v(44100 * 3, 0.0f);
    const auto n = noise(v.size(), seed);
    for (std::size_t i = 0; i < 44100 * 2; ++i) {
        const std::size_t beat = i % 11025; // sixteenths at 120 BPM... quarter of a second
        v[i] = 0.5f * n[i] * std::exp(-static_cast<float>(beat) / 1500.0f);
    }
    return v;
}

// Every factory program and preset memory: finite output, not much louder than the input,
// and echoes that die away unless the program holds its loop.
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
            // A held loop ignores new input: from a fresh start it is silent by design.
            const bool holds = (static_cast<int>(rig.param("Flags")->get_value()) & 16) != 0;
            if (!holds) {
                EXPECT_GT(db(out_rms / in_rms), -12.0) << program.get_name();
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
