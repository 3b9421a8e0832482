#pragma once

#include <cstdint>

namespace diviva {
class WindowInterface;
}

namespace zevu {

class DspInterface;
class HostGuiInterface;

// What the host binding requires of the editor. Everything runs on the editor thread except
// param_changed, which runs on whichever thread changed the parameter.
class GuiInterface {
public:
    // Shutdown, after shutdown(): the plug-in object owns and deletes the editor.
    virtual ~GuiInterface() = default;

    // Start-up stage 1 (loads the skin), not while processing; allocates.
    virtual void init() = 0;
    // Start-up stage 2 (builds the controls once), not while processing; allocates.
    virtual void set_default_state() = 0;
    // Shutdown, not while processing: ends what still runs (a preset morph).
    virtual void shutdown() = 0;
    // Editor thread, wait-free: the GUI-side host adapter, not owned.
    virtual HostGuiInterface* get_host_gui() = 0;
    // Start-up: the GUI-side host adapter, not owned.
    virtual void set_host_gui(HostGuiInterface* host) = 0;
    // Editor thread, wait-free: the algorithm, not owned.
    virtual DspInterface* get_plugin() = 0;
    // Start-up: the algorithm, not owned.
    virtual void set_plugin(DspInterface* plugin) = 0;
    // Start-up (the editor binding hands over its window): not owned.
    virtual void set_window(diviva::WindowInterface* window) = 0;
    // Editor thread, wait-free: the window, not owned.
    virtual diviva::WindowInterface* get_window() = 0;
    // Editor thread (effEditGetRect), also before open; no allocation.
    virtual void get_size(int& width, int& height) = 0;
    // Editor thread (effEditGetRect), also before open; no allocation.
    virtual void get_open_size(int& width, int& height) = 0;
    // Editor thread (effEditOpen), may run while processing; allocates the window. 0 on success.
    virtual int open(void* parent) = 0;
    // Editor thread (effEditClose), may run while processing; frees the window.
    virtual void close() = 0;
    // Any thread that changed the parameter, the audio thread included (host automation, MIDI):
    // only marks the control and asks for a repaint; must not allocate or block.
    virtual void param_changed(int index, float value, int source) = 0;
    // Editor thread (effEditIdle), with the latest host tempo; may allocate (redraws).
    virtual void tempo_changed(float tempo) = 0;
    // Editor thread; may allocate (redraws).
    virtual void set_param_light(int index, int state) = 0;
};

} // namespace zevu
