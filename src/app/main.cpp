// The program: reads the command line, makes the runtime, the device and the game, and runs the
// fixed-step main loop (30 game frames per second; headless as fast as possible).

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif

#include "app/session.h"
#include "career/ghost_transfer.h"
#include "platform/store/key_value_store.h"
#include "platform/text/quote_for_line.h"
#include "shell/command_line.h"
#include "shell/track_json.h"

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif

namespace {

std::filesystem::path executableDir() {
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::current_path() : exe.parent_path();
}

// The folders that may hold the game's art/ and sound/, in the order tried: beside the program
// (the build tree), then the installed data folder, which the build fixes as a path relative to
// the installed program's folder (MOTORCYCLE_DATA_FROM_BIN: "../share/motorcycle", or
// "../share/games/motorcycle" in the games layout), so an installed tree can be moved whole.
std::vector<std::filesystem::path> dataDirCandidates() {
    const std::filesystem::path exe = executableDir();
    return {exe, (exe / MOTORCYCLE_DATA_FROM_BIN).lexically_normal()};
}

// Whatever was written to stdout must have reached it: a closed or full stdout is a failure, as
// for any command-line tool, not a silent success.
bool stdoutWritten() {
    std::cout.flush();
    if (std::cout && std::fflush(stdout) == 0 && !std::ferror(stdout)) return true;
    std::cerr << "motorcycle: cannot write to standard output: " << std::strerror(errno) << "\n";
    return false;
}

// A command line the game refuses (exit 2): its one line on stderr and, in the browser, on the
// page, whose address it came from.
int refused(const std::string& reason) {
    const std::string line = "motorcycle: " + reason;
    std::cerr << line << "\n";
#if defined(__EMSCRIPTEN__)
    EM_ASM({ if (Module.onRefused) Module.onRefused(UTF8ToString($0)); }, line.c_str());
#endif
    return 2;
}

int printed(const std::string& text) {
    std::cout << text;
    return stdoutWritten() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    const game::CommandLineResult parsed = game::parseCommandLine(args);
    if (!parsed.options) return refused(parsed.error);
    const game::CommandLine& options = *parsed.options;
    if (options.help) return printed(game::commandLineHelp());
    if (options.version) return printed("motorcycle " MOTORCYCLE_VERSION "\n");
    if (options.printTrackSlot) return printed(game::trackJson(*options.printTrackSlot) + "\n");
    if (options.exportGhost || options.importGhost) {
        const std::string saveDir = options.saveDir.value_or(platform::defaultSaveDir());
        const int code = options.exportGhost ? game::exportGhost(saveDir, options.exportGhost->first, options.exportGhost->second)
                                             : game::importGhost(saveDir, *options.importGhost);
        return stdoutWritten() ? code : 1;
    }

    const std::vector<std::filesystem::path> candidates = dataDirCandidates();
    const std::filesystem::path* data = nullptr;
    for (const std::filesystem::path& candidate : candidates) {
        std::error_code ec;
        if (std::filesystem::is_regular_file(candidate / "art" / "manifest.json", ec)) {
            data = &candidate;
            break;
        }
    }
    if (!data) {
        std::string searched;
        for (const std::filesystem::path& candidate : candidates)
            searched += (searched.empty() ? "" : " or ") + platform::quoteForLine((candidate / "art" / "manifest.json").string(), 200);
        std::cerr << "motorcycle: the game's data is missing: no " << searched << "\n";
        return 1;
    }

    std::string error;
    const app::Session::DataFiles files{(*data / "art").string(), (*data / "sound").string(),
                                        (*data / "icons" / "128x128.png").string()};
    auto session = app::Session::create(options, files, error);
    if (!session) {
        if (error.starts_with("usage:")) return refused(error);
        std::cerr << "motorcycle: " << error << "\n";
#if defined(__EMSCRIPTEN__)
        // The page says it where the player looks (a reason it knows better is already shown).
        EM_ASM({ if (Module.startFailed) Module.startFailed(UTF8ToString($0)); }, error.c_str());
#endif
        return 1;
    }
#if defined(__EMSCRIPTEN__)
    if (!options.headless) {
        app::Session::runInBrowser(std::move(session));
        return 0;
    }
#endif
    const int code = session->run();
    return stdoutWritten() ? code : 1;
}
