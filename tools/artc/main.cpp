// artc: compiles the game's SVG art into PNG atlas pages and a manifest of clip classes.
//
//   artc --out DIR [--jobs N] file.svg...
//   artc --glyphs --out DIR      the glyph page of the game's fonts (distance fields) and its map
//
// Exit status: 0 done, 1 a fault in the art (the message names file, line and element), 2 bad
// command line.

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <string_view>

#include "art_compiler.h"
#include "art_error.h"
#include "glyph_pages.h"

// Sanitizer builds only: fontconfig keeps its caches for the life of the process by design;
// LeakSanitizer would report them as leaks of the compiler and fail the build.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

namespace {

void usage(std::FILE* to) { std::fputs("usage: artc --out DIR [--jobs N] file.svg...\n       artc --glyphs --out DIR\n", to); }

}  // namespace

int main(int argc, char** argv) {
    artc::CompileOptions options;
    bool glyphs = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--out" && i + 1 < argc) {
            options.outDir = argv[++i];
        } else if (arg == "--jobs" && i + 1 < argc) {
            char* end = nullptr;
            const long jobs = std::strtol(argv[++i], &end, 10);
            if (*end != '\0' || jobs < 1 || jobs > 256) {
                std::fprintf(stderr, "artc: --jobs takes a number from 1 to 256\n");
                return 2;
            }
            options.jobs = static_cast<unsigned>(jobs);
        } else if (arg == "--glyphs") {
            glyphs = true;
        } else if (arg == "-h" || arg == "--help") {
            usage(stdout);
            return 0;
        } else if (arg.starts_with("-")) {
            std::fprintf(stderr, "artc: unknown option %s\n", argv[i]);
            usage(stderr);
            return 2;
        } else {
            options.files.emplace_back(arg);
        }
    }
    if (options.outDir.empty()) {
        usage(stderr);
        return 2;
    }

    try {
        if (glyphs) {
            artc::writeGlyphPages({options.outDir, artc::gameFaces()});
            return 0;
        }
        const artc::CompileSummary s = artc::compileArt(options);
        std::printf("artc: %zu classes, %zu images (%zu distinct) on %zu atlas pages in %.2f s\n", s.classes, s.images,
                    s.atlasImages, s.pages, s.seconds);
        return 0;
    } catch (const artc::ArtError& e) {
        std::fprintf(stderr, "artc: error: %s\n", e.what());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "artc: error: %s\n", e.what());
    }
    return 1;
}
