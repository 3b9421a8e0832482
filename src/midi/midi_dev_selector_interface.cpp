/*
 * Gives default selection and the settings round trip for the device lists. Devices are saved by
 * name under port_in and port_out, and restored by a case-insensitive search of the lists.
 */
#include "midi/midi_dev_selector_interface.h"

#include "config/conf_key.h"
#include "framework/text_buffer.h"

namespace zevu {

namespace {

int find_no_case(const std::vector<std::string>& names, const std::string& name) {
    for (std::size_t i = 0; i < names.size(); ++i)
        if (equals_no_case(names[i], name)) return static_cast<int>(i);
    return -1;
}

// The "name" value of a port key, when there is one.
bool port_name(const basic::ConfKeyMulti& midi, const char* port, std::string& name) {
    // A missing key, or content that is not a string, counts as absent and leaves that port's
    // selection unchanged.
    const auto* data =
        dynamic_cast<const basic::ConfKeyData*>(midi.find_key(std::string(port) + "/name"));
    if (data == nullptr) return false;
    const auto* text = dynamic_cast<const basic::ConfKeyContentString*>(&data->use_content());
    if (text == nullptr) return false;
    name = text->get_string();
    return true;
}

} // namespace

int MidiDevSelectorInterface::open_default(bool open) {
    if (open) {
        if (!inputs_.empty()) {
            if (const int r = select_input(0); r != 0) return r;
        }
        // An empty list leaves that direction as it is.
        if (!outputs_.empty()) return select_output(0);
        return 0;
    }
    // A failing input close returns early and leaves the output open.
    if (const int r = select_input(-1); r != 0) return r;
    return select_output(-1);
}

int MidiDevSelectorInterface::write_settings(basic::ConfKeyMulti& midi) {
    const auto port = [](const char* key, const std::vector<std::string>& names, int current) {
        auto k = std::make_unique<basic::ConfKeyMulti>(key);
        k->add_key(std::make_unique<basic::ConfKeyData>(
            "name", current >= 0 ? names[static_cast<std::size_t>(current)] : "none"));
        return k;
    };
    midi.add_key(port("port_in", inputs_, get_current_input()));
    midi.add_key(port("port_out", outputs_, get_current_output()));
    return 0;
}

int MidiDevSelectorInterface::read_settings(basic::ConfKeyMulti& midi) {
    std::string name;
    if (port_name(midi, "port_in", name)) {
        // A saved name missing from the list gives -1, which closes the current input.
        if (const int r = select_input(find_no_case(inputs_, name)); r != 0) return r;
    }
    if (port_name(midi, "port_out", name)) {
        if (const int r = select_output(find_no_case(outputs_, name)); r != 0) return r;
    }
    return 0;
}

} // namespace zevu
