// The effect's output against renders made before its evaluation was reworked for speed: a faster
// evaluation may change rounding, never the sound. Each reference keeps every 61st frame of a
// render (61 is prime to the control block, so every position in a block is sampled) and a hash
// of the whole render's bits, which tells whether the output is still bit-identical.
//
// The Windows builds run it too, against the same references the Linux build made. Their C
// runtime's exp2f and glibc's round a few arguments a float ulp apart (the distortion's drive,
// where glibc is the one off), so there the heavy patch's 96 kHz renders are not bit-identical;
// they are held to the same tolerance.
//
// MOXIDEL_WRITE_REFERENCE=1 writes the references anew instead of comparing: only ever from a
// build whose output is the one to keep.
#include "heavy_patch_algo.h"
#include "presets/bank_file.h"
#include "program_report/program_sources.h"
#include "support/algo_rig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

using namespace testing_support;

namespace {

constexpr int Stride = 61;
constexpr double Seconds = 3.0;
// Long enough for every ring to wrap (they hold 5.5 to 6 s), for the heavy patch.
constexpr double LongSeconds = 7.0;
constexpr double Tolerance = 1e-6;
constexpr int HeavyPatch = -1;
// Spread over the factory bank: single and two lines, filters, distortion, LFOs, holds.
constexpr int Programs[] = {HeavyPatch, 0, 3, 9, 14, 21, 30};
constexpr double Rates[] = {44100.0, 96000.0};

struct Render {
    std::vector<float> sampled; // interleaved left, right of every Stride-th frame
    std::uint64_t hash = 0;
};

std::uint64_t fnv1a(std::uint64_t h, const std::vector<float>& v) {
    for (float x : v) {
        std::uint32_t bits;
        std::memcpy(&bits, &x, sizeof bits);
        for (int b = 0; b < 4; ++b) {
            h ^= (bits >> (8 * b)) & 0xffu;
            h *= 0x100000001b3ull;
        }
    }
    return h;
}

Render render(int program, bool wide, double rate, double seconds) {
    static const zevu::BankManager bank = [] {
        zevu::BankManager b;
        if (zevu::load_bank_resource("static_presets", b) != 0)
            throw std::runtime_error("no factory bank");
        return b;
    }();
    AlgoRig rig(static_cast<float>(rate));
    if (program != HeavyPatch)
        rig.algo->load_program(bank.use_program(program));
    else if (!apply_heavy_patch(*rig.algo))
        throw std::runtime_error("the heavy patch does not apply");
    programs::Source source =
        wide ? programs::wide_phrase(rate, seconds) : programs::centred_phrase(rate, seconds);
    const auto n = static_cast<std::size_t>(seconds * rate);
    source.audio.left.resize(n);
    source.audio.right.resize(n);
    const auto out = rig.run(source.audio.left, source.audio.right, 512);
    Render r;
    for (std::size_t i = 0; i < n; i += Stride) {
        r.sampled.push_back(out[0][i]);
        r.sampled.push_back(out[1][i]);
    }
    r.hash = fnv1a(fnv1a(0xcbf29ce484222325ull, out[0]), out[1]);
    return r;
}

struct Case {
    int program;
    bool wide;
    double rate, seconds;
    std::string name() const {
        const std::string p = program == HeavyPatch ? "heavy" : "program" + std::to_string(program);
        return p + (wide ? "_wide_" : "_centred_") + std::to_string(static_cast<int>(rate)) +
               (seconds > Seconds ? "_long" : "");
    }
};

std::vector<Case> cases() {
    std::vector<Case> all;
    for (double rate : Rates) {
        for (int program : Programs)
            for (bool wide : {false, true})
                all.push_back({program, wide, rate, Seconds});
        for (bool wide : {false, true})
            all.push_back({HeavyPatch, wide, rate, LongSeconds});
    }
    return all;
}

std::string reference_path(const std::string& file) {
    return std::string(MOXIDEL_REFERENCE_DIR) + "/" + file;
}

std::map<std::string, std::uint64_t> read_hashes() {
    std::map<std::string, std::uint64_t> m;
    std::ifstream in(reference_path("hashes.txt"));
    std::string name, hex;
    while (in >> name >> hex)
        m[name] = std::stoull(hex, nullptr, 16);
    return m;
}

std::vector<float> read_floats(const std::string& file) {
    std::ifstream in(reference_path(file), std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<float> v(bytes.size() / sizeof(float));
    std::memcpy(v.data(), bytes.data(), v.size() * sizeof(float));
    return v;
}

bool writing() {
    const char* w = std::getenv("MOXIDEL_WRITE_REFERENCE");
    return w != nullptr && std::strcmp(w, "1") == 0;
}

} // namespace

// Every program on a centred and a wide source at both rates stays within 1e-6 of its reference
// at every stored sample; the test states which renders are still bit-identical.
TEST(ReferenceRenders, OutputMatchesTheRendersMadeBeforeTheSpeedWork) {
    if (writing()) {
        std::ofstream hashes(reference_path("hashes.txt"));
        for (const Case& c : cases()) {
            const std::string name = c.name();
            const Render r = render(c.program, c.wide, c.rate, c.seconds);
            std::ofstream f(reference_path(name + ".f32"), std::ios::binary);
            f.write(reinterpret_cast<const char*>(r.sampled.data()),
                    static_cast<std::streamsize>(r.sampled.size() * sizeof(float)));
            char hex[32];
            std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(r.hash));
            hashes << name << ' ' << hex << '\n';
        }
        GTEST_SKIP() << "references written to " << MOXIDEL_REFERENCE_DIR;
    }
    const auto hashes = read_hashes();
    int identical = 0, total = 0;
    double worst = 0.0;
    for (const Case& c : cases()) {
        const std::string name = c.name();
        const std::vector<float> want = read_floats(name + ".f32");
        const Render got = render(c.program, c.wide, c.rate, c.seconds);
        ASSERT_EQ(got.sampled.size(), want.size()) << name;
        double dev = 0.0, peak = 0.0;
        for (std::size_t i = 0; i < want.size(); ++i) {
            dev = std::max(dev, std::fabs(static_cast<double>(got.sampled[i]) - want[i]));
            peak = std::max(peak, std::fabs(static_cast<double>(want[i])));
        }
        // A reference of silence would compare nothing.
        EXPECT_GT(peak, 0.01) << name;
        EXPECT_LE(dev, Tolerance) << name;
        worst = std::max(worst, dev);
        ++total;
        const auto h = hashes.find(name);
        ASSERT_NE(h, hashes.end()) << name;
        if (h->second == got.hash)
            ++identical;
        else
            std::printf("  %-26s not bit-identical, deviation %.3g\n", name.c_str(), dev);
    }
    std::printf("reference renders: %d of %d bit-identical, largest deviation %.3g\n", identical,
                total, worst);
    RecordProperty("bit_identical", identical);
    RecordProperty("max_deviation", std::to_string(worst));
}
