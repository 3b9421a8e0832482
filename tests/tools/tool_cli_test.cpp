// The command-line tools as their users meet them: the real binaries from the build's bin
// folder, run as child processes in a scratch folder, judged by exit status, what they say and
// what happens to the files they were given.
#include "cli/tool_cli.h"
#include "render/audio_file.h"
#include "support/signal.h"
#include "tools/tool_fixtures.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using tools_testing::read_bytes;
using tools_testing::ScratchDir;
using tools_testing::write_text;

std::string env(const char* name) {
    const char* v = std::getenv(name);
    return v != nullptr ? v : "";
}

// The build's bin folder, where the tools under test are.
std::string tools_bin() {
    const std::string set = env("MOXIDEL_TOOLS_BIN");
    return set.empty() ? MOXIDEL_TOOLS_BIN : set;
}

struct Outcome {
    int status = -1; // exit code, or 128 + the signal that ended it
    std::string out, err;
};

// A tool run to its end (at most a minute) with `cwd` as its folder and its standard output
// and error caught; `extra_env` entries are set ("NAME=VALUE") or, with an empty value, unset.
class Child {
public:
    Child(const std::string& tool, const std::vector<std::string>& args, const std::string& cwd,
          const std::vector<std::string>& extra_env = {})
        : cwd_(cwd) {
        const std::string exe = tools_bin() + "/" + tool;
        std::vector<std::string> argv_s{exe};
        argv_s.insert(argv_s.end(), args.begin(), args.end());
        out_ = cwd + "/.child-out-" + std::to_string(counter_);
        err_ = cwd + "/.child-err-" + std::to_string(counter_++);
        pid_ = ::fork();
        if (pid_ == 0) {
            const int o = ::open(out_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            const int e = ::open(err_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            const int in = ::open("/dev/null", O_RDONLY);
            if (o < 0 || e < 0 || in < 0 || ::dup2(o, 1) < 0 || ::dup2(e, 2) < 0 ||
                ::dup2(in, 0) < 0 || ::chdir(cwd.c_str()) != 0)
                ::_exit(125);
            for (const std::string& kv : extra_env) {
                const auto eq = kv.find('=');
                if (eq + 1 == kv.size())
                    ::unsetenv(kv.substr(0, eq).c_str());
                else
                    ::setenv(kv.substr(0, eq).c_str(), kv.substr(eq + 1).c_str(), 1);
            }
            std::vector<char*> argv;
            for (auto& a : argv_s)
                argv.push_back(a.data());
            argv.push_back(nullptr);
            ::execv(exe.c_str(), argv.data());
            ::_exit(126);
        }
    }
    ~Child() {
        if (pid_ > 0 && !done_) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        std::error_code ec;
        fs::remove(out_, ec);
        fs::remove(err_, ec);
    }
    pid_t pid() const { return pid_; }

    Outcome wait() {
        Outcome r;
        int st = 0;
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        for (;;) {
            const pid_t got = ::waitpid(pid_, &st, WNOHANG);
            if (got == pid_) break;
            if (std::chrono::steady_clock::now() > until) {
                ::kill(pid_, SIGKILL);
                ::waitpid(pid_, &st, 0);
                r.err = "(timed out)";
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        done_ = true;
        r.status = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
        r.out = read_bytes(out_);
        r.err += read_bytes(err_);
        return r;
    }

private:
    static inline int counter_ = 0;
    std::string cwd_, out_, err_;
    pid_t pid_ = -1;
    bool done_ = false;
};

Outcome run(const std::string& tool, const std::vector<std::string>& args, const std::string& cwd,
            const std::vector<std::string>& extra_env = {}) {
    return Child(tool, args, cwd, extra_env).wait();
}

// The names in a folder but the children's own capture files.
std::set<std::string> visible(const ScratchDir& dir) {
    std::set<std::string> names;
    for (const auto& n : dir.names())
        if (n.rfind(".child-", 0) != 0) names.insert(n);
    return names;
}

// The major and sub format of an audio file, or 0 when libsndfile cannot read it.
int format_of(const std::string& path) {
    SF_INFO info{};
    SNDFILE* f = sf_open(path.c_str(), SFM_READ, &info);
    if (f == nullptr) return 0;
    sf_close(f);
    return info.format;
}

// The samples of an audio file (files written at different times differ in their header's time
// stamp, never in their sound); empty when it cannot be read.
std::vector<std::vector<float>> audio_of(const std::string& path) {
    offline::AudioData data;
    std::string error;
    if (!offline::read_audio(path, data, error)) return {};
    return data.channels;
}

// What a case expects of the file named OUTPUT.
enum class Expect {
    Untouched, // stays as it was (with its earlier contents), nothing else appears
    Written,   // holds audio of the given format
    Absent,    // does not exist afterwards, nothing else appears
};

struct CliCase {
    const char* what;
    const char* tool;
    std::vector<std::string> args; // "IN" and "OUT" stand for the input and the output file
    const char* output;            // OUTPUT's name in the scratch folder
    int status;
    const char* says; // part of standard output or error; empty: nothing on standard error
    Expect expect;
    int format = 0; // for Written
};

class ToolCli : public ::testing::Test {
protected:
    void SetUp() override {
        // A second of clicks at 8 kHz: renders take a moment, the echoes still show.
        std::vector<float> clicks(8000, 0.0f);
        for (std::size_t i = 0; i < clicks.size(); i += 2000)
            clicks[i] = 0.8f;
        std::string error;
        ASSERT_TRUE(offline::write_float_wav(dir.file("in.wav"), {clicks}, 8000, error)) << error;
    }
    std::vector<std::string> expand(const std::vector<std::string>& args,
                                    const std::string& output) const {
        std::vector<std::string> out;
        for (const auto& a : args)
            out.push_back(a == "IN" ? "in.wav" : a == "OUT" ? output : a);
        return out;
    }
    ScratchDir dir;
};

TEST_F(ToolCli, CommandLinesExitSayAndLeaveFilesAsExpected) {
    const std::string version = offline::version_text();
    const int wav_float = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
    const CliCase cases[] = {
        // Help and version: standard output, exit 0, no file.
        {"render help",
         "moxidel-render",
         {"--help"},
         "out.wav",
         0,
         "usage: moxidel-render",
         Expect::Absent},
        {"render version",
         "moxidel-render",
         {"--version"},
         "out.wav",
         0,
         "moxidel-render ",
         Expect::Absent},
        {"lfo help", "moxidel-lfo", {"--help"}, "out.wav", 0, "usage: moxidel-lfo", Expect::Absent},
        {"lfo version", "moxidel-lfo", {"--version"}, "out.wav", 0, "moxidel-lfo ", Expect::Absent},
        {"phrase help writes no file named --help",
         "moxidel-demo-phrase",
         {"--help"},
         "--help",
         0,
         "usage: moxidel-demo-phrase",
         Expect::Absent},
        {"phrase version",
         "moxidel-demo-phrase",
         {"--version"},
         "--version",
         0,
         "moxidel-demo-phrase ",
         Expect::Absent},
        {"phrase unknown option",
         "moxidel-demo-phrase",
         {"--bogus"},
         "--bogus",
         2,
         "unknown option --bogus",
         Expect::Absent},
        {"phrase bad rate, checked before the file",
         "moxidel-demo-phrase",
         {"OUT", "12x"},
         "p.wav",
         2,
         "RATE",
         Expect::Untouched},
        {"phrase writes",
         "moxidel-demo-phrase",
         {"OUT"},
         "p.wav",
         0,
         "",
         Expect::Written,
         wav_float},
        {"lfo tempo out of range",
         "moxidel-lfo",
         {"--tempo", "300"},
         "x",
         2,
         "--tempo",
         Expect::Absent},
        {"lfo unknown option",
         "moxidel-lfo",
         {"--frequency", "3"},
         "x",
         2,
         "unknown option --frequency",
         Expect::Absent},

        // Formats from the extension.
        {"plain render",
         "moxidel-render",
         {"IN", "OUT"},
         "out.wav",
         0,
         "32-bit float WAV",
         Expect::Written,
         wav_float},
        {"flac",
         "moxidel-render",
         {"IN", "OUT"},
         "out.flac",
         0,
         "24-bit FLAC",
         Expect::Written,
         SF_FORMAT_FLAC | SF_FORMAT_PCM_24},
        {"16-bit flac",
         "moxidel-render",
         {"--format", "16", "IN", "OUT"},
         "out.flac",
         0,
         "16-bit FLAC",
         Expect::Written,
         SF_FORMAT_FLAC | SF_FORMAT_PCM_16},
        {"24-bit wav",
         "moxidel-render",
         {"--format", "24", "IN", "OUT"},
         "out.wav",
         0,
         "24-bit WAV",
         Expect::Written,
         SF_FORMAT_WAV | SF_FORMAT_PCM_24},
        {"aiff",
         "moxidel-render",
         {"IN", "OUT"},
         "out.AIFF",
         0,
         "AIFF",
         Expect::Written,
         SF_FORMAT_AIFF | SF_FORMAT_FLOAT},
        {"ogg",
         "moxidel-render",
         {"IN", "OUT"},
         "out.ogg",
         0,
         "Ogg Vorbis",
         Expect::Written,
         SF_FORMAT_OGG | SF_FORMAT_VORBIS},
        {"unknown extension",
         "moxidel-render",
         {"IN", "OUT"},
         "out.mp4",
         2,
         "cannot write .mp4 files",
         Expect::Untouched},
        {"float flac",
         "moxidel-render",
         {"--format", "float", "IN", "OUT"},
         "out.flac",
         2,
         "FLAC holds no float",
         Expect::Untouched},
        {"format of a codec",
         "moxidel-render",
         {"--format", "16", "IN", "OUT"},
         "out.ogg",
         2,
         "--format does not apply",
         Expect::Untouched},
        {"bad format",
         "moxidel-render",
         {"--format", "8", "IN", "OUT"},
         "out.wav",
         2,
         "--format needs 16, 24 or float",
         Expect::Untouched},

        // The input is not replaced by accident.
        {"output is the input",
         "moxidel-render",
         {"IN", "in.wav"},
         "in.wav",
         2,
         "is the input file",
         Expect::Untouched},
        {"output is the input through a link",
         "moxidel-render",
         {"IN", "OUT"},
         "in-link.wav",
         2,
         "is the input file",
         Expect::Untouched},
        {"--force replaces the input",
         "moxidel-render",
         {"--force", "IN", "in.wav"},
         "in.wav",
         0,
         "",
         Expect::Written,
         wav_float},

        // Settings: the program files' texts, warnings that name what was used.
        {"program file texts",
         "moxidel-render",
         {"--param", "D1 filt type=Low-pass", "--param", "Flags=BT 2", "--param",
          "Tap 2 time LFO WF=Triangle", "--param", "D1 disto type=@0.5", "IN", "OUT"},
         "out.wav",
         0,
         "",
         Expect::Written,
         wav_float},
        {"value out of range",
         "moxidel-render",
         {"--param", "D1 fdbk=500", "IN", "OUT"},
         "out.wav",
         0,
         "D1 fdbk: \"500\" is out of range; 100.0 % used",
         Expect::Written,
         wav_float},
        {"time out of range",
         "moxidel-render",
         {"--param", "Tap 1 time=3s", "IN", "OUT"},
         "out.wav",
         0,
         "\"3s\" is out of range; 4 beat used",
         Expect::Written,
         wav_float},
        {"the range's end is no warning",
         "moxidel-render",
         {"--quiet", "--param", "Tap 1 time=2s", "--param", "D1 fdbk=100", "IN", "OUT"},
         "out.wav",
         0,
         "",
         Expect::Written,
         wav_float},
        {"tempo folded",
         "moxidel-render",
         {"--tempo", "300", "IN", "OUT"},
         "out.wav",
         0,
         "it runs at 150 BPM (halved)",
         Expect::Written,
         wav_float},
        {"automation after the end",
         "moxidel-render",
         {"--automate", "30:Flags=0.3", "IN", "OUT"},
         "out.wav",
         0,
         "--automate \"30:Flags=0.3\" comes after the render's end",
         Expect::Written,
         wav_float},
        {"midi after the end",
         "moxidel-render",
         {"--midi", "3.5:B0 07 7F", "IN", "OUT"},
         "out.wav",
         0,
         "--midi \"3.5:B0 07 7F\" comes after",
         Expect::Written,
         wav_float},
        {"time past the limit blames the time",
         "moxidel-render",
         {"--automate", "90000:Flags=0.3", "IN", "OUT"},
         "out.wav",
         2,
         "the time must be from 0 to 86400",
         Expect::Untouched},
        {"value past the limit blames the value",
         "moxidel-render",
         {"--automate", "1:Flags=3", "IN", "OUT"},
         "out.wav",
         2,
         "the value must be from 0 to 1",
         Expect::Untouched},
        {"pan 0 says how the centre is written",
         "moxidel-render",
         {"--param", "Tap 2 pan=0", "IN", "OUT"},
         "out.wav",
         2,
         "L 100 .. Mid .. R 100",
         Expect::Untouched},
        {"did you mean",
         "moxidel-render",
         {"--param", "D1 fbdk=5", "IN", "OUT"},
         "out.wav",
         2,
         "did you mean \"D1 fdbk\"?",
         Expect::Untouched},
        {"bad nrpn mode",
         "moxidel-render",
         {"--nrpn-mode", "2", "IN", "OUT"},
         "out.wav",
         2,
         "--nrpn-mode needs 0",
         Expect::Untouched},
        {"list of parameters",
         "moxidel-render",
         {"--list-params"},
         "out.wav",
         0,
         "Low-pass | High-pass | Resonator | Band-pass",
         Expect::Absent},

        // Files and the plug-in.
        {"missing input",
         "moxidel-render",
         {"nothing.wav", "OUT"},
         "out.wav",
         1,
         "nothing.wav: no such file",
         Expect::Untouched},
        {"plug-in by a bare file name",
         "moxidel-render",
         {"--plugin", "moxidel.so", "IN", "OUT"},
         "out.wav",
         0,
         "",
         Expect::Written,
         wav_float},
        {"a plug-in that is none",
         "moxidel-render",
         {"--plugin", "in.wav", "IN", "OUT"},
         "out.wav",
         1,
         "in.wav",
         Expect::Untouched},
        {"quiet",
         "moxidel-render",
         {"--quiet", "IN", "OUT"},
         "out.wav",
         0,
         "",
         Expect::Written,
         wav_float},
    };
    const std::string plugin = env("MOXIDEL_PLUGIN");
    ASSERT_FALSE(plugin.empty());
    fs::create_symlink(plugin, dir.file("moxidel.so"));
    fs::create_symlink("in.wav", dir.file("in-link.wav"));
    std::vector<float> odd(800, 0.0f), loud(800, 0.0f);
    odd[100] = std::numeric_limits<float>::quiet_NaN();
    loud[100] = 3.0f;
    std::string error;
    ASSERT_TRUE(offline::write_float_wav(dir.file("nan.wav"), {odd}, 8000, error)) << error;
    ASSERT_TRUE(offline::write_float_wav(dir.file("loud.wav"), {loud}, 8000, error)) << error;
    const std::string in_bytes = read_bytes(dir.file("in.wav"));
    for (const auto& c : cases) {
        const std::string out = dir.file(c.output);
        const bool input_is_output = std::string(c.output).rfind("in", 0) == 0;
        if (!input_is_output) {
            std::error_code ec;
            fs::remove(out, ec);
            if (c.expect == Expect::Untouched) write_text(out, "earlier contents");
        } else {
            write_text(dir.file("in.wav"), in_bytes);
        }
        const std::string earlier = read_bytes(out);
        const auto before = visible(dir);
        const Outcome r = run(c.tool, expand(c.args, c.output), dir.path().string());
        const std::string said = r.out + r.err;
        EXPECT_EQ(r.status, c.status) << c.what << ": " << said;
        const std::string first = c.args.front();
        if (*c.says != '\0') {
            EXPECT_NE(said.find(c.says), std::string::npos) << c.what << ": " << said;
        } else if (c.status == 0) {
            EXPECT_EQ(r.err.find("warning"), std::string::npos) << c.what << ": " << r.err;
        }
        if (first == "--quiet") {
            EXPECT_EQ(r.err, "") << c.what;
        }
        if (first == "--help" || first == "--version" || first == "--list-params") {
            EXPECT_EQ(r.err, "") << c.what << ": answers go to standard output";
        }
        if (first == "--version") {
            EXPECT_NE(r.out.find(version), std::string::npos) << c.what << ": " << r.out;
        }
        switch (c.expect) {
        case Expect::Untouched:
            EXPECT_TRUE(read_bytes(out) == earlier) << c.what << ": the file changed";
            EXPECT_EQ(visible(dir), before) << c.what;
            break;
        case Expect::Absent:
            EXPECT_FALSE(fs::exists(fs::symlink_status(out))) << c.what;
            EXPECT_EQ(visible(dir), before) << c.what;
            break;
        case Expect::Written: EXPECT_EQ(format_of(out), c.format) << c.what << ": " << said; break;
        }
        write_text(dir.file("in.wav"), in_bytes);
        // No temporary is ever left behind.
        for (const auto& name : visible(dir))
            EXPECT_EQ(name.find(".part"), std::string::npos) << c.what << ": " << name;
    }
    EXPECT_TRUE(fs::is_symlink(dir.file("in-link.wav")));
}

// Every tool answers --help with its usage and --version with the product's version, both on
// standard output with exit 0, before looking at anything else on the line.
TEST_F(ToolCli, EveryToolAnswersHelpAndVersion) {
    const std::string version = offline::version_text();
    for (const char* tool :
         {"moxidel-render", "moxidel-lfo", "moxidel-demo-phrase", "moxidel-testhost",
          "moxidel-morph-demo", "moxidel-program-report", "moxidel-skin-sheet",
          "moxidel-editor-shots", "moxidel-plugin-timing"}) {
        const auto before = visible(dir);
        const Outcome help = run(tool, {"out.wav", "--help"}, dir.path().string());
        EXPECT_EQ(help.status, 0) << tool << ": " << help.err;
        EXPECT_EQ(help.out.rfind(std::string("usage: ") + tool + " ", 0), 0u) << help.out;
        EXPECT_EQ(help.err, "") << tool;
        const Outcome v = run(tool, {"--version"}, dir.path().string());
        EXPECT_EQ(v.status, 0) << tool << ": " << v.err;
        EXPECT_EQ(v.out, std::string(tool) + " " + version + "\n");
        EXPECT_EQ(visible(dir), before) << tool << " touched a file";
    }
}

// Special files: a FIFO and a device get the file as a stream and stay what they are; a link
// is written through to its target and stays a link; what cannot be written is refused.
TEST_F(ToolCli, SpecialFilesAreWrittenThroughOrRefusedNeverReplaced) {
    // A FIFO with a reader on the other end, as a player would be.
    ASSERT_EQ(::mkfifo(dir.file("pipe.wav").c_str(), 0600), 0);
    std::string piped;
    std::thread reader([&] { piped = read_bytes(dir.file("pipe.wav")); });
    const Outcome fifo = run("moxidel-render", {"in.wav", "pipe.wav"}, dir.path().string());
    reader.join();
    EXPECT_EQ(fifo.status, 0) << fifo.err;
    EXPECT_TRUE(fs::is_fifo(dir.file("pipe.wav")));
    ASSERT_GE(piped.size(), 44u);
    EXPECT_EQ(piped.substr(0, 4), "RIFF");
    // The stream holds the same sound a regular output gets.
    ASSERT_EQ(run("moxidel-render", {"--quiet", "in.wav", "file.wav"}, dir.path().string()).status,
              0);
    const auto rendered = audio_of(dir.file("file.wav"));
    ASSERT_EQ(rendered.size(), 2u);
    write_text(dir.file("piped.wav"), piped);
    EXPECT_TRUE(audio_of(dir.file("piped.wav")) == rendered);

    // A link to an existing file, and one whose target does not exist yet.
    write_text(dir.file("target.wav"), "earlier contents");
    fs::create_symlink("target.wav", dir.file("link.wav"));
    fs::create_symlink("later.wav", dir.file("dangling.wav"));
    for (const char* link : {"link.wav", "dangling.wav"}) {
        const Outcome r = run("moxidel-render", {"in.wav", link}, dir.path().string());
        EXPECT_EQ(r.status, 0) << link << ": " << r.err;
        EXPECT_TRUE(fs::is_symlink(dir.file(link))) << link;
    }
    EXPECT_TRUE(audio_of(dir.file("target.wav")) == rendered);
    EXPECT_TRUE(audio_of(dir.file("later.wav")) == rendered);

    // A directory and a socket are refused with a message.
    fs::create_directory(dir.file("folder.wav"));
    const Outcome folder = run("moxidel-render", {"in.wav", "folder.wav"}, dir.path().string());
    EXPECT_EQ(folder.status, 1);
    EXPECT_NE(folder.err.find("is a directory"), std::string::npos) << folder.err;
    EXPECT_TRUE(fs::is_empty(dir.file("folder.wav")));

    // A device node of our own (the null device's numbers), where the system lets us make one.
    if (::mknod(dir.file("null.wav").c_str(), S_IFCHR | 0666, ::makedev(1, 3)) == 0) {
        const Outcome dev = run("moxidel-render", {"in.wav", "null.wav"}, dir.path().string());
        EXPECT_EQ(dev.status, 0) << dev.err;
        struct stat st {};
        ASSERT_EQ(::stat(dir.file("null.wav").c_str(), &st), 0);
        EXPECT_TRUE(S_ISCHR(st.st_mode)) << "the device node stays a device";
        // The full device fails the write, and says so.
        ASSERT_EQ(::mknod(dir.file("full.wav").c_str(), S_IFCHR | 0666, ::makedev(1, 7)), 0);
        const Outcome full = run("moxidel-render", {"in.wav", "full.wav"}, dir.path().string());
        EXPECT_EQ(full.status, 1);
        EXPECT_NE(full.err.find("No space left on device"), std::string::npos) << full.err;
        ASSERT_EQ(::stat(dir.file("full.wav").c_str(), &st), 0);
        EXPECT_TRUE(S_ISCHR(st.st_mode));
    }
    for (const auto& name : visible(dir))
        EXPECT_EQ(name.find(".part"), std::string::npos) << name;
}

// Ctrl-C or a kill during a long render ends it as the signal would, and takes the hidden
// temporary with it; an earlier version of the output stays.
TEST_F(ToolCli, AnInterruptedRenderLeavesNoTemporary) {
    for (int sig : {SIGINT, SIGTERM}) {
        write_text(dir.file("out.wav"), "earlier contents");
        // One-frame blocks over a ten-minute tail: long enough to be caught in the middle.
        Child render("moxidel-render",
                     {"--quiet", "--block", "1", "--tail", "600", "in.wav", "out.wav"},
                     dir.path().string());
        auto part_exists = [&] {
            for (const auto& n : visible(dir))
                if (n.find(".part") != std::string::npos) return true;
            return false;
        };
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!part_exists() && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        ASSERT_TRUE(part_exists()) << "the render never started writing";
        ASSERT_EQ(::kill(render.pid(), sig), 0);
        const Outcome r = render.wait();
        EXPECT_EQ(r.status, 128 + sig) << r.err;
        EXPECT_EQ(visible(dir), (std::set<std::string>{"in.wav", "out.wav"})) << sig;
        EXPECT_EQ(read_bytes(dir.file("out.wav")), "earlier contents") << sig;
    }
}

// README: `--value "Flags=1"` is the top of the range, not its bottom.
TEST_F(ToolCli, TheTopOfAValueRangeDoesNotWrapRound) {
    const std::string cwd = dir.path().string();
    for (const char* v : {"0", "1", "0.998"})
        ASSERT_EQ(run("moxidel-render",
                      {"--quiet", "--value", std::string("Flags=") + v, "in.wav",
                       std::string("flags-") + v + ".wav"},
                      cwd)
                      .status,
                  0);
    const auto top = audio_of(dir.file("flags-1.wav"));
    ASSERT_EQ(top.size(), 2u);
    EXPECT_TRUE(top == audio_of(dir.file("flags-0.998.wav")));
    EXPECT_FALSE(top == audio_of(dir.file("flags-0.wav")));
}

// README's MIDI example changes what is heard, and the same command sounds the same whatever
// the user's own store holds; --nrpn-mode 1 swaps the controllers' roles.
TEST_F(ToolCli, TheReadmeMidiExampleIsHeardAndIndependentOfTheUsersStore) {
    const std::string cwd = dir.path().string();
    const std::vector<std::string> midi = {"--midi",     "1:B0 63 3C", "--midi",
                                           "1:B0 62 00", "--midi",     "1:B0 06 40"};
    auto render = [&](const std::string& out, std::vector<std::string> extra,
                      const std::vector<std::string>& env_vars = {}) {
        extra.insert(extra.begin(), "--quiet");
        extra.push_back("in.wav");
        extra.push_back(out);
        const Outcome r = run("moxidel-render", extra, cwd, env_vars);
        EXPECT_EQ(r.status, 0) << out << ": " << r.err;
        offline::AudioData data;
        std::string error;
        EXPECT_TRUE(offline::read_audio(dir.file(out), data, error)) << error;
        return data;
    };
    // A user store that holds the other NRPN order.
    const fs::path store = dir.path() / "user-config/moxidel-store/Software/Veltrax/Moxidel";
    fs::create_directories(store);
    write_text((store / "NRPN Compatibility").string(), "1");
    const std::string user_env = "XDG_CONFIG_HOME=" + (dir.path() / "user-config").string();

    const auto dry = render("plain.wav", {});
    const auto moved = render("midi.wav", midi);
    const auto moved_user = render("midi-user.wav", midi, {user_env});
    const auto other_order = render("midi-1.wav", {"--nrpn-mode", "1", "--midi", "1:B0 62 3C",
                                                   "--midi", "1:B0 63 00", "--midi", "1:B0 06 40"});
    ASSERT_EQ(dry.channels.size(), 2u);
    ASSERT_EQ(moved.channels.size(), 2u);
    // Before 1 s nothing differs; after it the echoes move.
    const std::size_t at = 8000, n = dry.channels[0].size();
    std::vector<float> diff(n - at);
    for (std::size_t i = at; i < n; ++i)
        diff[i - at] = moved.channels[0][i] - dry.channels[0][i];
    EXPECT_TRUE(std::equal(dry.channels[0].begin(), dry.channels[0].begin() + at,
                           moved.channels[0].begin()));
    EXPECT_GT(testing_support::rms(diff.data(), diff.size()),
              0.1 * testing_support::rms(dry.channels[0].data() + at, n - at));
    EXPECT_EQ(moved_user.channels, moved.channels) << "the user's store changed the render";
    EXPECT_EQ(other_order.channels, moved.channels);
    EXPECT_EQ(read_bytes((store / "NRPN Compatibility").string()), "1");
}

// A test host pointed at a file that is no plug-in says so once and fails.
TEST_F(ToolCli, TheTestHostNamesANonPluginOnce) {
    const Outcome r = run("moxidel-testhost", {"in.wav"}, dir.path().string());
    EXPECT_EQ(r.status, 1);
    const std::string said = r.out + r.err;
    std::size_t count = 0;
    for (auto at = said.find("in.wav"); at != std::string::npos; at = said.find("in.wav", at + 1))
        ++count;
    EXPECT_GE(count, 1u) << said;
    EXPECT_LE(count, 2u) << said;
    EXPECT_EQ(said.find("[ RUN"), std::string::npos) << said;
}

} // namespace
