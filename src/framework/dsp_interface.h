#pragma once

#include "framework/audio_bus.h"
#include "framework/normalized_param_interface.h"

#include <string>

namespace zevu {

class HostDspInterface;
class GuiInterface;
class ProgramValuesInterface;

// What the host binding, the host adapters, the preset manager and the editor require of the
// algorithm.
class DspInterface {
public:
    virtual ~DspInterface() = default;

    virtual void init() = 0;
    virtual void reset_params() = 0;
    virtual void shutdown() = 0;
    virtual HostDspInterface* get_host() = 0;
    virtual void set_host(HostDspInterface* host) = 0;
    virtual GuiInterface* get_gui() = 0;
    virtual void set_gui(GuiInterface* gui) = 0;
    virtual int get_nbr_in_buses() const = 0;
    virtual const AudioBus& use_in_bus(int index) const = 0;
    virtual int get_nbr_out_buses() const = 0;
    virtual const AudioBus& use_out_bus(int index) const = 0;
    virtual void set_sample_rate(float rate) = 0;
    virtual int get_nbr_params() const = 0;
    virtual NormalizedParamInterface* use_param(int index) = 0;
    virtual void set_program_name(const std::string& name) = 0;
    virtual std::string get_program_name() const = 0;
    virtual void set_meta_param(int index, float value) = 0;
    virtual double get_num_property(const char* name) const = 0;
    virtual std::string get_str_property(const char* name) const = 0;
    virtual void reset() = 0;
    virtual void set_tempo(float bpm) = 0;
    virtual void editor_closed() = 0;
    virtual void load_program(const ProgramValuesInterface& slot) = 0;
    virtual void store_program(ProgramValuesInterface& slot) = 0;
    virtual int process_replacing(float** outputs, float** inputs, int frames, int reserved) = 0;
    virtual int process_adding(float** outputs, float** inputs, int frames, int reserved) = 0;
};

} // namespace zevu
