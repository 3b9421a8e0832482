// The validation host as its users meet it: the real binary against a small plug-in that is
// well-behaved, or has one fault a careless plug-in has. Each fault must fail its check, and only
// with the plug-in well-behaved may the check pass.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <sys/wait.h>

namespace {

struct Outcome {
    int status = -1;
    std::string out;
};

// Runs the validation host with the arguments (shell words) and the plug-in's fault set.
Outcome run_validate(const std::string& fault, const std::string& args) {
    const std::string command =
        "MOXIDEL_FAULT=" + fault + " '" MOXIDEL_VALIDATE "' " + args + " 2>&1";
    Outcome r;
    FILE* p = popen(command.c_str(), "r");
    if (p == nullptr) return r;
    char buf[512];
    while (std::fgets(buf, sizeof buf, p) != nullptr)
        r.out += buf;
    const int raw = pclose(p);
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return r;
}

Outcome validate(const std::string& fault, const std::string& check) {
    return run_validate(fault, "--only '" + check + "' '" MOXIDEL_FAULTY_PLUGIN "'");
}

struct FaultCase {
    const char* fault;
    const char* check;
    const char* says; // part of the FAIL line
};

const FaultCase cases[] = {
    {"block", "block size 7", "output differs at frame"},
    {"block", "block size varying every call", "output differs at frame"},
    {"inplace", "same buffers for input and output", "output differs at frame"},
    {"subnormal", "denormal-prone input: no NaN, infinity or subnormal", "subnormal output"},
    {"subnormal", "tail dies below 1e-10 and never turns subnormal", "subnormal output"},
    {"chunk", "state round trip, bank chunk", "the chunk read again differs"},
};

TEST(Validate, EachFaultFailsItsCheckAndTheSoundPluginPasses) {
    for (const FaultCase& c : cases) {
        const Outcome faulty = validate(c.fault, c.check);
        EXPECT_EQ(faulty.status, 1) << c.fault << "\n" << faulty.out;
        EXPECT_NE(faulty.out.find(std::string("FAIL  ") + c.check), std::string::npos)
            << faulty.out;
        EXPECT_NE(faulty.out.find(c.says), std::string::npos) << faulty.out;
        const Outcome sound = validate("none", c.check);
        EXPECT_EQ(sound.status, 0) << c.check << "\n" << sound.out;
        EXPECT_NE(sound.out.find(std::string("PASS  ") + c.check), std::string::npos) << sound.out;
    }
}

TEST(Validate, UsageErrorsAnswerTwoAndHelpZero) {
    EXPECT_EQ(validate("none", "no such check").status, 2);
    EXPECT_EQ(run_validate("none", "").status, 2);
    EXPECT_EQ(run_validate("none", "--seconds -1 x.so").status, 2);
    const Outcome help = run_validate("none", "--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("usage: moxidel-validate"), std::string::npos);
    const Outcome list = run_validate("none", "--list");
    EXPECT_EQ(list.status, 0);
    EXPECT_NE(list.out.find("state round trip, bank chunk\n"), std::string::npos);
}

TEST(Validate, ALibraryThatDoesNotLoadFails) {
    const Outcome r = run_validate("none", "/nonexistent/plugin.so");
    EXPECT_EQ(r.status, 1);
}

} // namespace
