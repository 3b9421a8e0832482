#pragma once

#include "framework/notifier_interface.h"

#include <atomic>

namespace zevu {

// A parameter's two faces: the normalized value (0..1) exchanged with the host, stored in
// programs and morphed, and the natural value in the parameter's unit that the DSP uses.
// Both are written by the host, editor and MIDI threads and read by the audio thread; atomics
// keep either from tearing without a lock.
class NormalizedParamInterface : public NotifierInterface {
public:
    static_assert(std::atomic<double>::is_always_lock_free, "the audio path must not lock");
    static_assert(std::atomic<float>::is_always_lock_free, "the audio path must not lock");

    // Shutdown: with the last shared reference (the algorithm's registry, or a listener's).
    ~NormalizedParamInterface() override = default;

    // Start-up (the algorithm's init), not while processing; sets both faces to the default v
    // without hooks or notification: the owner pushes initial values itself. No allocation.
    virtual void init(double v, int automation_level);
    // Any thread but the audio thread; may allocate (text formatting).
    virtual void get_name(char* text, int capacity) const = 0;
    // Any thread but the audio thread; may allocate (text formatting).
    virtual void get_label(char* text, int capacity) const = 0;
    // Any thread; wait-free.
    virtual bool is_discrete() const { return false; }
    // The change hook: on the thread that changes the value, audio included; no allocation,
    // never blocks.
    virtual void update() {}
    // Any thread, audio included; wait-free.
    virtual double get_value() const { return value_.load(std::memory_order_relaxed); }
    // The hook before update(): on the thread that changes the value, audio included; no
    // allocation, never blocks.
    virtual void pre_update() {}
    // Any thread, audio included; pure, no allocation.
    virtual double from_normalized(float n) const = 0;
    // Any thread, audio included; pure, no allocation.
    virtual float to_normalized(double v) const = 0;
    // Any thread but the audio thread; may allocate (text formatting).
    virtual void get_display(char* text, int capacity, double v) const = 0;
    // Any thread but the audio thread; may allocate.
    virtual double parse(const char* text, bool& ok) const = 0;

    // Any thread, audio included; wait-free.
    float get_normalized() const { return normalized_.load(std::memory_order_relaxed); }
    // Any thread; wait-free; fixed after init.
    int get_automation_level() const { return automation_level_; }

    // The only way a value changes after init: normalized, natural value, hooks, listener.
    // Any thread, audio included (MIDI); no allocation, never blocks.
    void change_normalized(float x);
    // The natural value a normalized value stands for: from_normalized, except that the
    // default's normalized value gives the default itself. Any thread; pure, no allocation.
    double value_of(float x) const {
        return x == default_normalized_ ? default_value_ : from_normalized(x);
    }

    // The same flow for a natural value computed elsewhere (a host tempo folded into range):
    // the normalized face follows the value instead of the reverse. Any thread, audio included;
    // no allocation, never blocks.
    void change_value(double v);

    // Any thread but the audio thread; may allocate (text formatting).
    void get_current_display(char* text, int capacity) const {
        get_display(text, capacity, get_value());
    }

protected:
    void store(double v, float n) {
        value_.store(v, std::memory_order_relaxed);
        normalized_.store(n, std::memory_order_relaxed);
    }

private:
    std::atomic<double> value_{0.0};
    std::atomic<float> normalized_{0.0f};
    // Fixed at init, before any other thread sees the parameter.
    double default_value_ = 0.0;
    float default_normalized_ = -1.0f;
    int automation_level_ = -1;
};

} // namespace zevu
