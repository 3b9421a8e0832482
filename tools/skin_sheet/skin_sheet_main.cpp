// moxidel-skin-sheet OUTDIR: PNG views of the skin the library carries.
#include "cli/tool_cli.h"
#include "editor/editor_layout.h"
#include "skin_sheet.h"

#include <cstdio>
#include <exception>
#include <filesystem>

int main(int argc, char** argv) {
    const char* const usage = "usage: moxidel-skin-sheet OUTDIR\n"
                              "  writes PNG views of the skin the library carries into OUTDIR\n"
                              "  --help, --version\n";
    // A non-negative result means --help or --version was answered, and it is the exit code.
    const int answered = offline::answer_help_and_version(argc, argv, "moxidel-skin-sheet", usage);
    if (answered >= 0) return answered;
    if (argc != 2 || argv[1][0] == '-') {
        std::fprintf(stderr, "moxidel-skin-sheet: needs one OUTDIR\n%s", usage);
        return 2;
    }
    try {
        const std::filesystem::path dir(argv[1]);
        std::filesystem::create_directories(dir);
        // All four images are rendered before any file is written, so a failed render writes no
        // file and exits with 1.
        const struct {
            const char* file;
            diviva::PixelImage image;
        } sheets[] = {
            {"background-two-lines.png", skin_sheet::render_backgrounds(rows_height_two_lines)},
            {"background-one-line.png", skin_sheet::render_backgrounds(rows_height_one_line)},
            {"pictures.png", skin_sheet::render_pictures()},
            {"fonts.png", skin_sheet::render_fonts()},
        };
        for (const auto& s : sheets) {
            // Each file goes into OUTDIR under its fixed name, and its path is printed once
            // written.
            const std::string path = (dir / s.file).string();
            skin_sheet::write_png(s.image, path);
            std::printf("%s\n", path.c_str());
        }
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "moxidel-skin-sheet: %s\n", e.what());
        return 1;
    }
}
