// Program and bank images, bank file images and bank files, as hosts, resources and users hand
// them over: a refused image changes nothing, an accepted one writes back to the same bytes.
#include "fuzz_input.h"
#include "presets/bank_file.h"
#include "presets/bank_manager.h"
#include "presets/program_slot.h"

#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

template <class T> std::vector<std::uint8_t> image_of(const T& object) {
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(object.get_serialized_size()));
    fuzzing::check(object.serialize(bytes.data()) == 0, "an object that was read writes back");
    return bytes;
}

// What was read, written and read again, gives the same image.
template <class T> void check_round_trip(const T& object) {
    const std::vector<std::uint8_t> first = image_of(object);
    T again;
    fuzzing::check(again.deserialize(first.data(), first.size()) == 0,
                   "a written image reads back");
    fuzzing::check(image_of(again) == first, "a written image reads back the same");
}

template <class T> void read_image(const std::uint8_t* data, std::size_t size) {
    T object;
    const std::vector<std::uint8_t> before = image_of(object);
    if (object.deserialize(data, size) == 0)
        check_round_trip(object);
    else
        fuzzing::check(image_of(object) == before, "a refused image changes nothing");
}

// A bank of the factory's shape, as the plug-in holds it when a file is loaded.
zevu::BankManager factory_shaped() {
    zevu::BankManager bank;
    bank.resize(34);
    for (int i = 0; i < bank.get_nbr_programs(); ++i) {
        zevu::ProgramSlot slot;
        slot.resize_params(121);
        slot.set_name("Program " + std::to_string(i));
        bank.set_program(i, slot);
    }
    return bank;
}

std::string scratch_file() {
    return "/tmp/moxidel-fuzz-bank-" + std::to_string(::getpid()) + ".pbk";
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzing::FuzzInput in(data, size);
    const int kind = in.byte() % 4;
    const bool check_shape = (in.byte() & 1) != 0;
    const std::uint8_t* payload = in.here();
    const std::size_t n = in.left();
    switch (kind) {
    case 0: read_image<zevu::ProgramSlot>(payload, n); break;
    case 1: read_image<zevu::BankManager>(payload, n); break;
    default: {
        zevu::BankManager bank = factory_shaped();
        const std::vector<std::uint8_t> before = image_of(bank);
        int rc = 0;
        if (kind == 2) {
            rc = zevu::parse_bank_file_image(payload, n, bank, check_shape);
        } else {
            const std::string path = scratch_file();
            if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
                std::fwrite(payload, 1, n, f);
                std::fclose(f);
            }
            rc = zevu::load_bank_file(path, bank, check_shape);
            std::remove(path.c_str());
        }
        if (rc == 0) {
            check_round_trip(bank);
            if (check_shape)
                fuzzing::check(bank.get_nbr_programs() == 34, "a checked bank keeps its shape");
        } else {
            fuzzing::check(image_of(bank) == before, "a refused bank file changes nothing");
        }
        break;
    }
    }
    return 0;
}
