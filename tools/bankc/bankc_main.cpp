// moxidel-bankc: compiles program texts into a bank file ("VXPB"), through the parameters' own
// parsers; the build runs it for the factory banks, so a text that does not parse fails it.
#include "bankc/bank_text.h"
#include "dsp/algo.h"
#include "presets/bank_file.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fputs("usage: moxidel-bankc PROGRAM-COUNT INPUT.txt OUTPUT.vxpb\n", stderr);
        return 2;
    }
    const int expected = std::atoi(argv[1]);
    std::ifstream in(argv[2], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "moxidel-bankc: cannot read %s\n", argv[2]);
        return 1;
    }
    std::ostringstream text;
    text << in.rdbuf();
    Algo algo;
    algo.init();
    zevu::BankManager bank;
    std::string error;
    if (!factory::compile_bank_text(text.str(), algo, bank, error)) {
        std::fprintf(stderr, "%s: %s\n", argv[2], error.c_str());
        return 1;
    }
    if (bank.get_nbr_programs() != expected) {
        std::fprintf(stderr, "%s: %d programs, %d expected\n", argv[2], bank.get_nbr_programs(),
                     expected);
        return 1;
    }
    const int code = zevu::save_bank_file(argv[3], bank);
    if (code != 0) {
        std::fprintf(stderr, "moxidel-bankc: cannot write %s (code %d)\n", argv[3], code);
        return 1;
    }
    return 0;
}
