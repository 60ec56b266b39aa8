// The program: reads the command line, makes the runtime, the device and the game, and runs the
// fixed-step main loop (30 game frames per second; headless as fast as possible).

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif

#include "app/session.h"
#include "shell/command_line.h"
#include "shell/track_json.h"

namespace {

std::filesystem::path executableDir() {
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::current_path() : exe.parent_path();
}

// The folder holding the game's art/ and sound/: beside the program in the build tree, or
// ../share/motorcycle from an installed bin/motorcycle. The first that holds the compiled art
// wins; with neither, the build-tree place (whose loading then says what is missing).
std::filesystem::path dataDir() {
    const std::filesystem::path exe = executableDir();
    for (const std::filesystem::path& candidate : {exe, exe.parent_path() / "share" / "motorcycle"}) {
        std::error_code ec;
        if (std::filesystem::is_regular_file(candidate / "art" / "manifest.json", ec)) return candidate;
    }
    return exe;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    const game::CommandLineResult parsed = game::parseCommandLine(args);
    if (!parsed.options) {
        std::cerr << "motorcycle: " << parsed.error << "\n";
        return 2;
    }
    const game::CommandLine& options = *parsed.options;
    if (options.help) {
        std::cout << game::commandLineHelp();
        return 0;
    }
    if (options.printTrackSlot) {
        std::cout << game::trackJson(*options.printTrackSlot) << "\n";
        return 0;
    }

    std::string error;
    const std::filesystem::path data = dataDir();
    auto session = app::Session::create(options, (data / "art").string(), (data / "sound").string(), error);
    if (!session) {
        std::cerr << "motorcycle: " << error << "\n";
#if defined(__EMSCRIPTEN__)
        // The page says it where the player looks (a reason it knows better is already shown).
        EM_ASM({ if (Module.startFailed) Module.startFailed(UTF8ToString($0)); }, error.c_str());
#endif
        return error.rfind("usage:", 0) == 0 ? 2 : 1;
    }
    return session->run();
}
