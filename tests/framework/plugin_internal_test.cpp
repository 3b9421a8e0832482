/*
 * Tests PluginInternal, which holds parameters through shared pointers and also sorts them into
 * MIDI-modulated and multi-modulated lists by the interfaces they derive from. LFO meta controls
 * are built with the plugin and are listed in the order they were built. A tempo change on the
 * plugin's time unit converter only reaches them when update_meta_controls runs. The last test
 * checks that the property table lookups match exact names and answer 0.0 or "" otherwise.
 */
#include "dsp/full_lfo_param.h"
#include "dsp/lfo_modifiers.h"
#include "framework/mod_param_kinds.h"
#include "framework/plugin_internal.h"
#include "framework/property_table.h"
#include "framework/time_unit_converter.h"
#include "support/test_params.h"

#include <gtest/gtest.h>

#include <memory>

using testing_support::LinearParam;

namespace {

// Deriving from MidiModParam is what puts this parameter in midi_mod_params, and MultiModParam
// does the same for multi_mod_params.
struct MidiModulated : LinearParam, zevu::MidiModParam {
    MidiModulated() : LinearParam(0, 1) {}
};
struct MultiModulated : LinearParam, zevu::MultiModParam {
    MultiModulated() : LinearParam(0, 1) {}
};

TEST(PluginInternal, SortsRegisteredParamsIntoTheirKindLists) {
    zevu::PluginInternal plugin;
    auto plain = std::make_shared<LinearParam>(0, 1);
    auto midi = std::make_shared<MidiModulated>();
    auto multi = std::make_shared<MultiModulated>();
    plugin.add_param(plain);
    plugin.add_param(midi);
    plugin.add_param(multi);

    ASSERT_EQ(plugin.param_count(), 3);
    EXPECT_EQ(plugin.param_at(0), plain.get());
    // With multiple inheritance the interface base can sit at an offset inside the object, so the
    // pointer is converted before comparing.
    EXPECT_EQ(plugin.param_at(1), static_cast<zevu::NormalizedParamInterface*>(midi.get()));
    EXPECT_EQ(plugin.registration_count(), 3u);
    ASSERT_EQ(plugin.midi_mod_params().size(), 1u);
    // The kind lists point at the same objects as the main list, not at copies.
    EXPECT_EQ(plugin.midi_mod_params()[0], plugin.param_at(1));
    ASSERT_EQ(plugin.multi_mod_params().size(), 1u);
    EXPECT_EQ(plugin.multi_mod_params()[0], plugin.param_at(2));
}

TEST(PluginInternal, RegistryKeepsParamsAliveUntilTheLastReference) {
    std::weak_ptr<LinearParam> watch;
    {
        zevu::PluginInternal plugin;
        auto p = std::make_shared<LinearParam>(0, 1);
        watch = p;
        // The plugin holds the only reference after the move, so the parameter must outlive p but
        // not the plugin.
        plugin.add_param(std::move(p));
        EXPECT_FALSE(watch.expired());
    }
    EXPECT_TRUE(watch.expired());
}

TEST(PluginInternal, MetaControlsAreRetimedTogetherInRegistrationOrder) {
    zevu::PluginInternal plugin;
    using Unit = zevu::FullLfoParam<LfoOffsetModifier<UnitLimits>>;
    auto a = std::make_shared<LinearParam>(0, 1);
    auto b = std::make_shared<LinearParam>(0, 1);
    // Building a unit with the plugin is what registers it, and the build order sets its
    // meta_control index.
    Unit ua(plugin, a, nullptr, 101);
    Unit ub(plugin, b, nullptr, 101);
    ASSERT_EQ(plugin.meta_control_count(), 2);
    EXPECT_EQ(plugin.meta_control(0), &ua);
    EXPECT_EQ(plugin.meta_control(1), &ub);

    const double before = ua.oscillator().get_increment();
    plugin.use_time_unit_converter()->set_tempo(60.0);
    // set_tempo alone leaves the oscillators as they were.
    EXPECT_DOUBLE_EQ(ua.oscillator().get_increment(), before); // nothing until retimed
    plugin.update_meta_controls();
    // update_meta_controls retimes every registered unit from the converter, and at 60 BPM both
    // increments are half of what they were before.
    EXPECT_DOUBLE_EQ(ua.oscillator().get_increment(), before / 2.0);
    EXPECT_DOUBLE_EQ(ub.oscillator().get_increment(), before / 2.0);
}

// Names must match exactly, with no case folding and no trimming. An unknown or null name gives
// 0.0 or an empty string.
TEST(PropertyTable, ExactNamesOnlyAndNeutralAnswersOtherwise) {
    const auto num = [](const char* n) {
        return zevu::find_num_property({{"can_mono", 1.0}, {"plugin_version", 1.34}}, n);
    };
    const auto str = [](const char* n) {
        return zevu::find_str_property({{"plugin_name", "Moxidel"}}, n);
    };
    EXPECT_DOUBLE_EQ(num("plugin_version"), 1.34);
    EXPECT_DOUBLE_EQ(num("Plugin_Version"), 0.0);
    EXPECT_DOUBLE_EQ(num("can_mono "), 0.0);
    EXPECT_DOUBLE_EQ(num(nullptr), 0.0);
    EXPECT_EQ(str("plugin_name"), "Moxidel");
    EXPECT_EQ(str("plugin_nam"), "");
    EXPECT_EQ(str(nullptr), "");
}

} // namespace
