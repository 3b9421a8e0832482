// Settings texts: the key reader on any text, and the settings manager loading a settings file
// into the MIDI map as the editor does. What the reader accepts writes back to a text it reads
// the same way; whatever a load leaves is saved and loaded again unchanged.
#include "config/conf_key.h"
#include "config/conf_key_factory.h"
#include "config/setting_mgr.h"
#include "fuzz_input.h"
#include "midi/midi_rig.h"

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

namespace {

std::string write_key(const basic::ConfKeyInterface& key) {
    std::string out;
    fuzzing::check(key.write(out, basic::ConfKeyFormat{}) == 0, "a key that was read writes");
    return out;
}

void read_text(const std::string& text) {
    int error = 0;
    auto key = basic::ConfKeyFactory::shared().create_from_text(text, error);
    if (!key || error != 0) return;
    const std::string first = write_key(*key);
    int again_error = 0;
    auto again = basic::ConfKeyFactory::shared().create_from_text(first, again_error);
    fuzzing::check(again != nullptr && again_error == 0, "a written key reads back");
    fuzzing::check(write_key(*again) == first, "a written key reads back the same");
}

std::string slurp(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

void load_settings(const std::string& text) {
    static testing_support::MidiRig rig;
    zevu::SettingMgr mgr;
    fuzzing::check(mgr.init(&rig.algo) == 0, "the settings manager starts");
    mgr.add_client(&rig.midi);
    const std::string base = "/tmp/moxidel-fuzz-settings-" + std::to_string(::getpid());
    const std::string in = base + ".in", out = base + ".out";
    { std::ofstream(in, std::ios::binary) << text; }
    mgr.load_settings(in);
    // Whatever the load left in the map is a state the manager can save and take back.
    if (mgr.save_settings(out) == 0) {
        const std::string saved = slurp(out);
        fuzzing::check(mgr.load_settings(out) == 0, "saved settings load");
        fuzzing::check(mgr.save_settings(out) == 0 && slurp(out) == saved,
                       "saved settings load back the same");
    }
    std::remove(in.c_str());
    std::remove(out.c_str());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzing::FuzzInput in(data, size);
    if ((in.byte() & 1) == 0)
        read_text(in.rest());
    else
        load_settings(in.rest());
    return 0;
}
