// Writes the fuzzers' seed corpora and dictionaries from real data: the factory banks, the
// plug-in's own chunks, a saved settings file with bindings, the skin's pictures and fonts,
// MIDI as controllers send it, and every parameter's texts.
//   moxidel-fuzz-seeds SKIN_DIR OUT_DIR
#include "config/setting_mgr.h"
#include "framework/controller_key.h"
#include "gui/font_factory.h"
#include "gui/pic_data_factory.h"
#include "host/plugin_entry.h"
#include "midi/midi_rig.h"
#include "presets/bank_file.h"
#include "support/algo_rig.h"

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

namespace {

// Root directory for every corpus and dictionary. main sets it from the second argument before any
// seed function runs, and write, write_dictionary and settings_seeds build all their paths from
// it.
fs::path out_dir;

// Each corpus is a subdirectory of out_dir and is created on demand. A file with the same name is
// overwritten. The stream is a temporary, so the file is flushed and closed at the end of the
// statement.
void write(const std::string& corpus, const std::string& name, const Bytes& bytes) {
    const fs::path dir = out_dir / corpus;
    fs::create_directories(dir);
    std::ofstream(dir / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

// The prefix bytes come first and the body follows unchanged. For example, {1, 0} in front of a
// 100-byte image gives a 102-byte seed that starts 01 00.
Bytes with_prefix(std::initializer_list<std::uint8_t> prefix, const Bytes& body) {
    Bytes b(prefix);
    b.insert(b.end(), body.begin(), body.end());
    return b;
}

Bytes text_bytes(const std::string& s) {
    return {s.begin(), s.end()};
}

// The buffer is sized from get_serialized_size before serialize writes into it from the start. The
// object must therefore not write more than the size it reports.
template <class T> Bytes image_of(const T& object) {
    Bytes bytes(static_cast<std::size_t>(object.get_serialized_size()));
    object.serialize(bytes.data());
    return bytes;
}

// Writes one quoted entry per line, in the set's sorted order and with no duplicates. Quotes and
// backslashes get a backslash in front. Bytes outside 32..126 become \x and two uppercase hex
// digits, so a newline (10) is written as \x0A and byte 200 as \xC8.
void write_dictionary(const std::string& name, const std::set<std::string>& words) {
    std::ofstream f(out_dir / (name + ".dict"));
    for (const std::string& w : words) {
        f << '"';
        for (unsigned char c : w) {
            if (c == '"' || c == '\\')
                f << '\\' << c;
            else if (c < 32 || c > 126)
                f << "\\x"
                  << "0123456789ABCDEF"[c >> 4] << "0123456789ABCDEF"[c & 15];
            else
                f << c;
        }
        f << "\"\n";
    }
}

// A resource that fails to load (nonzero return) is skipped. The bank image is written bare. It is
// also wrapped as a file: four magic bytes, a 32-bit length, then the image. That file image goes
// out under two different prefixes.
void preset_seeds() {
    for (const char* name : {"static_presets", "default_preset_bank"}) {
        zevu::BankManager bank;
        if (zevu::load_bank_resource(name, bank) != 0) continue;
        const Bytes image = image_of(bank);
        Bytes file(zevu::BankMagic, zevu::BankMagic + 4);
        const auto n = static_cast<std::uint32_t>(image.size());
        // Shifting by 24, 16, 8 and 0 writes the length most significant byte first. A 300-byte
        // image gives 00 00 01 2C.
        for (int shift : {24, 16, 8, 0})
            file.push_back(static_cast<std::uint8_t>(n >> shift));
        file.insert(file.end(), image.begin(), image.end());
        const std::string base = name;
        write("presets", base + ".bank", with_prefix({1, 0}, image));
        write("presets", base + ".fileimage", with_prefix({2, 1}, file));
        write("presets", base + ".file", with_prefix({3, 1}, file));
        // Only every fifth program gets its own seed. A bank of 32 programs gives seeds for
        // programs 0, 5, 10, 15, 20, 25 and 30.
        for (int i = 0; i < bank.get_nbr_programs(); i += 5)
            write("presets", base + ".program" + std::to_string(i),
                  with_prefix({0, 0}, image_of(bank.use_program(i))));
    }
}

// The host callback answers the version query with 2400 and returns 0 for every other opcode.
std::intptr_t VST2_CALL quiet_host(vst2::AEffect*, std::int32_t op, std::int32_t, std::intptr_t,
                                   void*, float) {
    return op == vst2::audioMasterVersion ? 2400 : 0;
}

// The plug-in is created with this host and a clock that always reads 0. For programs 0, 7 and 21
// it takes the bank chunk (kind 0) and the program chunk (kind 1). The kind byte leads each seed.
// The plug-in is closed through effClose once all six requests are done.
void chunk_seeds() {
    vst2::AEffect* e = zevu::create_plugin(quiet_host, [] { return 0.0; });
    if (e == nullptr) return;
    for (int program : {0, 7, 21}) {
        e->dispatcher(e, vst2::effSetProgram, 0, program, nullptr, 0.0f);
        for (int kind : {0, 1}) {
            void* data = nullptr;
            // The chunk's address comes back through data and its length as the return value. A
            // length of zero or less, or a null address, means no seed. Otherwise the bytes are
            // copied into a Bytes straight away.
            const std::intptr_t n = e->dispatcher(e, vst2::effGetChunk, kind, 0, &data, 0.0f);
            if (n <= 0 || data == nullptr) continue;
            const auto* p = static_cast<const std::uint8_t*>(data);
            write("set_chunk", (kind ? "program" : "bank") + std::to_string(program),
                  with_prefix({static_cast<std::uint8_t>(kind)}, Bytes(p, p + n)));
        }
    }
    e->dispatcher(e, vst2::effClose, 0, 0, nullptr, 0.0f);
}

// Four bindings are made before saving, so the saved text contains binding entries. The file is
// written to a temporary path under out_dir, read back whole and removed. The same text is then
// seeded twice with prefixes 1 and 0, next to a hand-written text with a comment and nested
// braces.
void settings_seeds() {
    testing_support::MidiRig rig;
    rig.midi.bind(3, 7, 0);
    rig.midi.bind(12, 74, 0);
    rig.midi.bind(40, zevu::controller_key::TypeRpn, 300);
    rig.midi.bind(64, zevu::controller_key::TypeNrpn, 1000);
    zevu::SettingMgr mgr;
    mgr.init(&rig.algo);
    mgr.add_client(&rig.midi);
    const fs::path path = out_dir / "settings.tmp";
    mgr.save_settings(path.string());
    std::ifstream f(path, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
    fs::remove(path);
    write("settings", "saved.load", with_prefix({1}, text_bytes(text)));
    write("settings", "saved.read", with_prefix({0}, text_bytes(text)));
    write("settings", "comment.read",
          with_prefix({0}, text_bytes("root = // note\n{\n a = \"x y\"\n b = { 1 2 }\n}\n")));
    // The dictionary starts from syntax tokens and name prefixes. Each run of letters, digits, '_'
    // and '.' in the saved text is then added as a word. The text "cc_74 = 3\n" adds "cc_74" and
    // "3".
    std::set<std::string> words = {"=", "{", "}", "\"", "//", "\n", "id_", "cc_", "rpn_", "nrpn_"};
    std::string word;
    for (char c : text) {
        if (std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.') {
            word += c;
        } else {
            if (!word.empty()) words.insert(word);
            word.clear();
        }
    }
    write_dictionary("settings", words);
}

// Directory errors go into ec, so an unreadable SKIN_DIR gives no skin seeds instead of an
// exception. Only .apic files of at most 96 KiB are used. An image is kept only if the font
// factory or the picture factory accepts it, and the font factory is asked first.
void skin_seeds(const fs::path& skin_dir) {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(skin_dir, ec)) {
        if (entry.path().extension() != ".apic" || entry.file_size() > 96 * 1024) continue;
        std::ifstream f(entry.path(), std::ios::binary);
        const Bytes image{std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
        const std::span<const std::uint8_t> view(image);
        const bool font = diviva::FontFactory::instance().create(view) != nullptr;
        if (!font && diviva::PicDataFactory::instance().create(view) == nullptr) continue;
        // Drawing choices: the whole picture at the origin, then turned, then moved.
        Bytes choices(64, 0);
        // The low bit of the first choice byte picks the font path in the skin fuzzer, so a font
        // seed starts with 1 and a picture seed with 0.
        choices[0] = font ? 1 : 0;
        for (std::size_t i = 1; i < choices.size(); ++i)
            choices[i] = static_cast<std::uint8_t>(i * 37 + 11);
        Bytes input = choices;
        input.insert(input.end(), image.begin(), image.end());
        // The seed is named after the file's stem, so pictures with the same stem overwrite each
        // other's seeds.
        write("skin", entry.path().stem().string(), input);
    }
}

// Each MIDI seed starts with one leading byte. After it, every message takes four bytes: the three
// MIDI bytes and one more byte.
void midi_seeds() {
    using B = Bytes;
    // NRPN writes of a few parameters, MSB then LSB data, as controllers send them.
    B nrpn = {0};
    // Three parameters with four messages each give twelve 4-byte groups, so the seed is 1 + 48 =
    // 49 bytes.
    for (int p : {5, 64, 100}) {
        for (B m : {B{0xB0, 99, 0}, B{0xB0, 98, static_cast<std::uint8_t>(p)}, B{0xB0, 6, 64},
                    B{0xB0, 38, 17}})
            nrpn.insert(nrpn.end(), {m[0], m[1], m[2], 0});
    }
    write("midi", "nrpn", nrpn);
    // Bend range by RPN 0, a bend, tuning by RPN 1 and 2, notes, the null RPN.
    const B rpn = {1,    0xB1, 101,  0,    0,    0xB1, 100,  0,    0,    0xB1, 6,  12,   0,
                   0xE1, 0,    100,  0,    0xB1, 100,  1,    0,    0xB1, 6,    70, 0,    0xB1,
                   100,  2,    0,    0xB1, 6,    60,   0,    0x91, 60,   90,   3,  0x81, 60,
                   0,    9,    0xB1, 101,  127,  0,    0xB1, 100,  127,  0};
    // The table is kept as written: its message groups follow the order given in the comment
    // above.
    write("midi", "rpn", rpn);
    // A fader sweep on CC 7 while learning is armed for parameter 12, with echoes between.
    B learn = {0, 0xF8, 12, 0};
    // v runs 0, 9, …, 126, which is 15 sweep messages of 4 bytes each. The 6 extra bytes go in
    // when v is a multiple of 27, which happens five times (0, 27, 54, 81, 108). With the 4
    // leading bytes the seed is 94 bytes.
    for (int v = 0; v < 128; v += 9) {
        learn.insert(learn.end(), {0xB2, 7, static_cast<std::uint8_t>(v), 1});
        if (v % 27 == 0) learn.insert(learn.end(), {0xF9, 0, 0, 0xFA, 12, 90});
    }
    write("midi", "learn", learn);
    // Channel pressure, poly pressure and program changes on every channel.
    B misc = {0};
    // OR-ing the channel into the low nibble of each status byte covers channels 0 to 15. Each
    // channel adds three 4-byte groups, so the seed is 1 + 16 × 12 = 193 bytes.
    for (std::uint8_t c = 0; c < 16; ++c)
        misc.insert(misc.end(), {static_cast<std::uint8_t>(0xD0 | c), 40, 0, 0,
                                 static_cast<std::uint8_t>(0xA0 | c), 60, 30, 0,
                                 static_cast<std::uint8_t>(0xC0 | c), c, 0, 0});
    write("midi", "channels", misc);
}

// Each parameter's display text is taken at normalized 0, 0.3, 0.5 and 1 and written as seed
// "i-k". The parameter index leads as one byte, so indices above 255 wrap.
void param_text_seeds() {
    testing_support::AlgoRig rig;
    std::set<std::string> words;
    for (int i = 0; i < rig.algo->get_nbr_params(); ++i) {
        zevu::NormalizedParamInterface* p = rig.algo->use_param(i);
        int k = 0;
        for (float n : {0.0f, 0.3f, 0.5f, 1.0f}) {
            char text[64] = {};
            p->get_display(text, sizeof text, p->from_normalized(n));
            write("param_text", std::to_string(i) + "-" + std::to_string(k++),
                  with_prefix({static_cast<std::uint8_t>(i)}, text_bytes(text)));
            std::string word;
            // The appended space ends the last word. Spaces and digits split words and are
            // dropped, so "12.5 dB" gives the words "." and "dB".
            for (char c : std::string(text) + " ") {
                if (c == ' ' || std::isdigit(static_cast<unsigned char>(c))) {
                    if (!word.empty()) words.insert(word);
                    word.clear();
                } else {
                    word += c;
                }
            }
            char label[64] = {};
            p->get_label(label, sizeof label);
            // The label is read once per normalized value. The set keeps one copy, and an empty
            // label is skipped.
            if (label[0] != 0) words.insert(label);
        }
    }
    words.insert({"-", ".", ",", "/", "e", "E", "inf", "nan", "0x"});
    write_dictionary("param_text", words);
}

} // namespace

// Exits with 2 unless exactly SKIN_DIR and OUT_DIR are given. OUT_DIR is created before the seed
// functions run, and settings_seeds needs it for its temporary file.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: moxidel-fuzz-seeds SKIN_DIR OUT_DIR\n");
        return 2;
    }
    out_dir = argv[2];
    fs::create_directories(out_dir);
    preset_seeds();
    chunk_seeds();
    settings_seeds();
    skin_seeds(argv[1]);
    midi_seeds();
    param_text_seeds();
    return 0;
}
