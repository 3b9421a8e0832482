#pragma once

#include "dsp/network_params.h"

#include <atomic>

class TimeUnitConverter;

// "Tempo": the tempo the delay and LFO times follow. When the host supplies a tempo, the
// parameter shows the host's and programs do not override it.
class ParamTempo : public GlobalParam {
public:
    static constexpr double MinBpm = 60.0, MaxBpm = 240.0, DefaultBpm = 120.0;
    explicit ParamTempo(TimeUnitConverter* converter);

    void set_host_supplies_tempo(bool supplied) {
        host_tempo_.store(supplied, std::memory_order_relaxed);
    }
    bool host_supplies_tempo() const { return host_tempo_.load(std::memory_order_relaxed); }

    // Without a host tempo this parameter sets the converter's tempo; with one it follows it.
    void update() override;

private:
    TimeUnitConverter* converter_;
    std::atomic<bool> host_tempo_{true};
};

// "Flags": seven mode bits in one automatable value (display unit, two-line mode, sustain,
// line resets, line mutes).
class ParamFlags : public GlobalParam {
public:
    enum Bit {
        Flag2Mute = 1,
        Flag1Mute = 2,
        Flag2Reset = 4,
        Flag1Reset = 8,
        Sustain = 16,
        TwoLines = 32,
        BeatUnit = 64,
    };
    static constexpr int Default = BeatUnit;

    explicit ParamFlags(TimeUnitConverter* converter);

    double from_normalized(float n) const override;
    float to_normalized(double v) const override;
    void get_display(char* text, int capacity, double v) const override;
    // Bit 6 chooses the unit times are shown in, at once.
    void update() override;

    static int bits(double v);

private:
    TimeUnitConverter* converter_;
};
