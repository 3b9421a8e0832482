// Non-finite samples from upstream and runaways inside, through the C interface as a host
// drives it: the output stays finite and the sound comes back by itself.
#include "host/plugin_entry.h"
#include "support/signal.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

using namespace zevu;

namespace {

std::intptr_t VST2_CALL quiet_host(vst2::AEffect*, std::int32_t op, std::int32_t, std::intptr_t,
                                   void*, float) {
    return op == vst2::audioMasterVersion ? 2400 : 0;
}

constexpr float Rate = 44100.0f;
constexpr int Block = 512;

// One instance, resumed at 44.1 kHz, with some parameters set by their texts.
class Instance {
public:
    explicit Instance(const std::vector<std::pair<std::string, std::string>>& settings) {
        effect_ = create_plugin(quiet_host, [] { return 0.0; });
        if (effect_ == nullptr) return;
        call(vst2::effSetSampleRate, 0, 0, nullptr, Rate);
        call(vst2::effSetBlockSize, 0, Block);
        for (const auto& [name, text] : settings)
            set_text(name, text);
        call(vst2::effMainsChanged, 0, 1);
    }
    ~Instance() {
        if (effect_ != nullptr) call(vst2::effClose, 0, 0);
    }
    Instance(const Instance&) = delete;
    Instance& operator=(const Instance&) = delete;

    bool ok() const { return effect_ != nullptr; }

    // Sets a parameter as a user types it; a switch that takes no typing is found by its
    // display text.
    void set_text(const std::string& name, const std::string& text) {
        const int i = find(name);
        ASSERT_GE(i, 0) << "no parameter " << name;
        std::string copy = text;
        if (call(vst2::effString2Parameter, i, 0, copy.data()) == 1) return;
        for (int k = 0; k <= 4096; ++k) {
            effect_->setParameter(effect_, i, static_cast<float>(k) / 4096.0f);
            char shown[64] = {};
            call(vst2::effGetParamDisplay, i, 0, shown);
            if (text == shown) return;
        }
        FAIL() << name << " never shows " << text;
    }

    // Processes a whole stereo signal in host blocks.
    void run(const std::vector<float>& l, const std::vector<float>& r, std::vector<float>& out_l,
             std::vector<float>& out_r) {
        out_l.assign(l.size(), 0.0f);
        out_r.assign(r.size(), 0.0f);
        for (std::size_t at = 0; at < l.size(); at += Block) {
            const auto n = static_cast<std::int32_t>(std::min<std::size_t>(Block, l.size() - at));
            float* in[2] = {const_cast<float*>(l.data() + at), const_cast<float*>(r.data() + at)};
            float* out[2] = {out_l.data() + at, out_r.data() + at};
            effect_->processReplacing(effect_, in, out, n);
        }
    }

private:
    int find(const std::string& name) {
        for (int i = 0; i < effect_->numParams; ++i) {
            char buffer[64] = {};
            call(vst2::effGetParamName, i, 0, buffer);
            if (name == buffer) return i;
        }
        return -1;
    }
    std::intptr_t call(std::int32_t op, std::int32_t index, std::intptr_t value,
                       void* ptr = nullptr, float opt = 0.0f) {
        return effect_->dispatcher(effect_, op, index, value, ptr, opt);
    }
    vst2::AEffect* effect_ = nullptr;
};

using Settings = std::vector<std::pair<std::string, std::string>>;

// Every line's feedback off, or both lines feeding back hard through a filter and distortion.
const Settings NoFeedback = {{"D1 fdbk", "0"}, {"D2 fdbk", "0"}};
const Settings HardFeedback = {{"Flags", "BT 2"},
                               {"D1 fdbk", "95"},
                               {"D2 fdbk", "-95"},
                               {"D1 disto lvl", "60"},
                               {"D1 filt type", "Resonator"},
                               {"Tap 2 level", "100"},
                               {"Tap 2 time", "1/3"},
                               {"Tap 3 level", "100"},
                               {"Tap 3 time", "1/2"},
                               {"Tap 4 level", "100"},
                               {"Tap 4 time", "1/8"}};

std::size_t first_nonfinite(const std::vector<float>& x) {
    for (std::size_t i = 0; i < x.size(); ++i)
        if (!std::isfinite(x[i])) return i;
    return x.size();
}

struct Fault {
    const char* name;
    float value;
    std::size_t at, length;
    bool left, right;
};

const Fault Faults[] = {
    {"one NaN on the left", std::numeric_limits<float>::quiet_NaN(), 1000, 1, true, false},
    {"one +Inf on the right", std::numeric_limits<float>::infinity(), 1000, 1, false, true},
    {"a -Inf burst on both", -std::numeric_limits<float>::infinity(), 7000, 300, true, true},
    {"a NaN burst across blocks", std::numeric_limits<float>::quiet_NaN(), 1500, 2000, true, true},
};

} // namespace

// A non-finite input sample is silence: the instance that got it sounds exactly like one that got
// silence there, with or without feedback, and nothing it outputs is non-finite.
TEST(NonFiniteInput, CountsAsSilenceAndLeavesNoTrace) {
    const std::size_t n = 4 * static_cast<std::size_t>(Rate);
    const auto wide_l = testing_support::noise(n, 7), wide_r = testing_support::noise(n, 8);
    for (const Settings* settings : {&NoFeedback, &HardFeedback})
        for (const Fault& f : Faults) {
            SCOPED_TRACE(std::string(f.name) +
                         (settings == &NoFeedback ? ", no feedback" : ", hard feedback"));
            std::vector<float> bad_l = wide_l, bad_r = wide_r, clean_l = wide_l, clean_r = wide_r;
            for (std::size_t i = f.at; i < f.at + f.length; ++i) {
                if (f.left) bad_l[i] = f.value, clean_l[i] = 0.0f;
                if (f.right) bad_r[i] = f.value, clean_r[i] = 0.0f;
            }
            Instance faulty(*settings), clean(*settings);
            ASSERT_TRUE(faulty.ok() && clean.ok());
            std::vector<float> fl, fr, cl, cr;
            faulty.run(bad_l, bad_r, fl, fr);
            clean.run(clean_l, clean_r, cl, cr);
            EXPECT_EQ(first_nonfinite(fl), n);
            EXPECT_EQ(first_nonfinite(fr), n);
            EXPECT_EQ(fl, cl);
            EXPECT_EQ(fr, cr);
            EXPECT_GT(testing_support::rms(fl.data() + n / 2, n / 2), 1e-3);
        }
}

// Input at the edge of the float range overflows inside whatever the settings: the output
// stays finite, and once the state is cleared the instance sounds like a clean one that heard
// silence instead.
TEST(NonFiniteInput, ARunawayInsideIsClearedAndTheSoundComesBack) {
    const std::size_t n = 12 * static_cast<std::size_t>(Rate);
    const std::size_t burst = 2 * static_cast<std::size_t>(Rate), burst_len = 4096;
    const std::size_t resume = 6 * static_cast<std::size_t>(Rate);
    const auto l = testing_support::noise(n, 3), r = testing_support::noise(n, 4);
    std::vector<float> huge_l(n, 0.0f), huge_r(n, 0.0f), later_l(n, 0.0f), later_r(n, 0.0f);
    for (std::size_t i = 0; i < n; ++i) {
        if (i < burst || i >= resume) huge_l[i] = 0.5f * l[i], huge_r[i] = 0.5f * r[i];
        if (i >= burst && i < burst + burst_len)
            huge_l[i] = huge_r[i] = (i % 2 ? FLT_MAX : -FLT_MAX);
        if (i >= resume) later_l[i] = 0.5f * l[i], later_r[i] = 0.5f * r[i];
    }
    Instance faulty(HardFeedback), clean(HardFeedback);
    ASSERT_TRUE(faulty.ok() && clean.ok());
    std::vector<float> fl, fr, cl, cr;
    faulty.run(huge_l, huge_r, fl, fr);
    clean.run(later_l, later_r, cl, cr);
    ASSERT_EQ(first_nonfinite(fl), n);
    ASSERT_EQ(first_nonfinite(fr), n);
    double worst = 0.0;
    for (std::size_t i = resume; i < n; ++i)
        worst =
            std::max({worst, std::fabs(double(fl[i]) - cl[i]), std::fabs(double(fr[i]) - cr[i])});
    EXPECT_LT(worst, 1e-4);
    EXPECT_GT(testing_support::rms(cl.data() + resume, n - resume), 1e-2);
}
