#pragma once

#include <cstdint>

namespace diviva {
class WindowInterface;
}

namespace zevu {

class DspInterface;
class HostGuiInterface;

// What the host binding requires of the editor.
class GuiInterface {
public:
    virtual ~GuiInterface() = default;

    virtual void init() = 0;
    virtual void set_default_state() = 0;
    virtual void shutdown() = 0;
    virtual HostGuiInterface* get_host_gui() = 0;
    virtual void set_host_gui(HostGuiInterface* host) = 0;
    virtual DspInterface* get_plugin() = 0;
    virtual void set_plugin(DspInterface* plugin) = 0;
    virtual void set_window(diviva::WindowInterface* window) = 0;
    virtual diviva::WindowInterface* get_window() = 0;
    virtual void get_size(int& width, int& height) = 0;
    virtual void get_open_size(int& width, int& height) = 0;
    // 0 on success.
    virtual int open(void* parent) = 0;
    virtual void close() = 0;
    // May run on any thread that changed the parameter.
    virtual void param_changed(int index, float value, int source) = 0;
    virtual void tempo_changed(float tempo) = 0;
    virtual void set_param_light(int index, int state) = 0;
};

} // namespace zevu
