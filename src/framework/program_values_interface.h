#pragma once

namespace zevu {

// The parameter values of one program as the algorithm reads and writes them: normalized,
// in registry order. The presets' program slot implements it.
class ProgramValuesInterface {
public:
    // The owner's thread.
    virtual ~ProgramValuesInterface() = default;

    // Any thread that owns the program; no allocation.
    virtual int get_nbr_params() const = 0;
    // Any thread that owns the program, never the audio thread; may allocate.
    virtual void resize_params(int count) = 0;
    // Any thread that owns the program; index in 0..get_nbr_params() - 1; no allocation.
    virtual float get_param(int index) const = 0;
    // Any thread that owns the program; index in 0..get_nbr_params() - 1; no allocation.
    virtual void set_param(int index, float value) = 0;
};

} // namespace zevu
