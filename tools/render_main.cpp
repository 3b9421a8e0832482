// moxidel-render: processes an audio file through the plug-in, loaded and driven exactly as a
// host does, into a float WAV.
#include "render/default_plugin.h"
#include "render/render_options.h"
#include "render/renderer.h"
#include "render/vst2_target.h"

#include <cstdio>
#include <cstring>
#include <exception>

namespace {

const char* const Usage =
    "usage: moxidel-render [options] INPUT OUTPUT\n"
    "  --param \"NAME=TEXT\"  set a parameter by its full name from the text it shows\n"
    "                       (\"D1 fdbk=70\", \"D1 time=3/8\", \"Tap 2 pan=L 40\"); repeatable\n"
    "  --value \"NAME=X\"     set a parameter's normalized value 0..1, as host automation does\n"
    "                       (for kinds without text entry: \"Flags\", filter and LFO types)\n"
    "  --program N          start from factory program N (then --param and --value apply)\n"
    "  --list-programs      print the factory programs' numbers and names\n"
    "  --automate \"S:NAME=X\" a normalized value arriving S seconds into the render\n"
    "  --midi \"S:B0 07 7F\"  a MIDI message (three hex bytes) from the host S seconds in;\n"
    "                       parameter i answers to NRPN i, LFO k to NRPN 121 + k\n"
    "  --tempo BPM          the host tempo (otherwise the \"Tempo\" parameter, 120 BPM)\n"
    "  --block N            host block length in frames (default 512)\n"
    "  --tail SECONDS       silence processed after the input so echoes are heard (default 2)\n"
    "  --plugin PATH        the plug-in library (default: the one shipped beside this tool)\n";

} // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(Usage, stdout);
            return 0;
        }
    offline::RenderOptions options;
    std::string error;
    if (!offline::parse_render_args(argc, argv, options, error)) {
        std::fprintf(stderr, "moxidel-render: %s\n%s", error.c_str(), Usage);
        return 2;
    }
    try {
        offline::Vst2Target plugin;
        const std::string library =
            options.plugin.empty() ? offline::default_plugin() : options.plugin;
        if (!plugin.open(library, error)) {
            std::fprintf(stderr, "moxidel-render: %s\n", error.c_str());
            return 1;
        }
        if (options.list_programs) {
            for (int i = 0; i < plugin.program_count(); ++i)
                std::printf("%2d  %s\n", i, plugin.program_name(i).c_str());
            return 0;
        }
        const int status = offline::render(options, plugin, error);
        if (status != offline::RenderOk) {
            std::fprintf(stderr, "moxidel-render: %s\n", error.c_str());
            return status;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "moxidel-render: %s\n", e.what());
        return 1;
    }
    return 0;
}
