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
//
// Threads: "start-up" is construction and the two start stages, "shutdown" is effClose; neither
// overlaps audio processing. "Host thread" is whichever of its threads the host calls the
// dispatcher or the parameter callbacks from, the audio thread possibly included.
class DspInterface {
public:
    // Shutdown, after shutdown(): the plug-in object owns and deletes the algorithm.
    virtual ~DspInterface() = default;

    // Start-up stage 1, once, after set_host: creates the parameters; allocates, reads the store.
    virtual void init() = 0;
    // Start-up stage 2, not while processing: every parameter to its default; no allocation.
    virtual void reset_params() = 0;
    // Shutdown, once before deletion, not while processing.
    virtual void shutdown() = 0;
    // Any thread, wait-free: the DSP-side host adapter, not owned; null without one.
    virtual HostDspInterface* get_host() = 0;
    // Start-up, before init: the DSP-side host adapter, not owned.
    virtual void set_host(HostDspInterface* host) = 0;
    // Editor thread, wait-free: the editor, not owned; null without one.
    virtual GuiInterface* get_gui() = 0;
    // Start-up: the editor, not owned.
    virtual void set_gui(GuiInterface* gui) = 0;
    // Any thread, wait-free; fixed after construction.
    virtual int get_nbr_in_buses() const = 0;
    // Any thread, wait-free; index in 0..get_nbr_in_buses() - 1; the bus belongs to the algorithm.
    virtual const AudioBus& use_in_bus(int index) const = 0;
    // Any thread, wait-free; fixed after construction.
    virtual int get_nbr_out_buses() const = 0;
    // Any thread, wait-free; index in 0..get_nbr_out_buses() - 1; the bus belongs to the algorithm.
    virtual const AudioBus& use_out_bus(int index) const = 0;
    // Host thread, only while suspended (never while processing): reallocates the delay memory.
    virtual void set_sample_rate(float rate) = 0;
    // Any thread, wait-free; fixed after construction.
    virtual int get_nbr_params() const = 0;
    // Any thread, wait-free; index unchecked (0..get_nbr_params() - 1); the parameter is not owned.
    virtual NormalizedParamInterface* use_param(int index) = 0;
    // Host or editor thread, not the audio thread; allocates; not guarded against a reader.
    virtual void set_program_name(const std::string& name) = 0;
    // Editor thread, not the audio thread; allocates (a copy).
    virtual std::string get_program_name() const = 0;
    // Any thread that delivers MIDI, the audio thread included; no allocation, never blocks.
    virtual void set_meta_param(int index, float value) = 0;
    // Any thread, audio included; no allocation, never blocks.
    virtual double get_num_property(const char* name) const = 0;
    // Any thread but the audio thread; allocates (the answer).
    virtual std::string get_str_property(const char* name) const = 0;
    // Host thread (resume, suspend, rate change); raises a flag for the next block and asks the
    // host for its tempo; no allocation, safe while processing.
    virtual void reset() = 0;
    // Audio thread, once per block before processing; no allocation, never blocks.
    virtual void set_tempo(float bpm) = 0;
    // Editor thread, when its window closes; may run while processing; does nothing here.
    virtual void editor_closed() = 0;
    // Host or editor thread, may run while processing (values apply at the next control block);
    // no allocation, never blocks.
    virtual void load_program(const ProgramValuesInterface& slot) = 0;
    // Editor thread or tools, not the audio thread; may allocate (resizes the slot).
    virtual void store_program(ProgramValuesInterface& slot) = 0;
    // Audio thread; no allocation, never blocks (asks the host whether the output is stereo).
    virtual int process_replacing(float** outputs, float** inputs, int frames, int reserved) = 0;
    // Audio thread; no allocation, never blocks (asks the host whether the output is stereo).
    virtual int process_adding(float** outputs, float** inputs, int frames, int reserved) = 0;
};

} // namespace zevu
