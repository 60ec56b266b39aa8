// The real program given what it cannot use: one clear line on stderr and the right exit code,
// never a hang, an abort or a window nobody can see.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "scenarios/run_binary.h"

using test::freshDir;

namespace {

// Runs the game under `timeout` (a hang fails the test instead of stalling the suite) with the
// environment changes `env` (an env(1) argument list), capturing its stderr.
test::BinaryRun runGameStderr(const std::string& env, const std::string& args) {
    test::BinaryRun run;
    const std::string command = "env " + env + " timeout 60 '" + MOTORCYCLE_BINARY + "' " + args + " 2>&1 >/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    char buffer[4096];
    while (const std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) run.out.append(buffer, n);
    const int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// The lines the program itself wrote ("motorcycle: ..."), from a run whose stderr was captured.
std::vector<std::string> programLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        const std::string line = text.substr(start, end - start);
        if (line.starts_with("motorcycle: ")) lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

bool printable(const std::string& line) {
    for (const char c : line)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
    return true;
}

TEST(BadInputRun, ScriptsThatAreNoFilesOrOutOfRangeAreUsageErrors) {
    const auto dir = freshDir("bad-scripts");
    const auto fifo = dir / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const auto hugeFrame = dir / "huge-frame.txt";
    std::ofstream(hugeFrame) << "9223372036854775807 key 32\n";
    const auto controls = dir / "controls.txt";
    std::ofstream(controls) << "5 \x1b[2J\x1b]0;title\x07" << std::string(100000, 'q') << " 1\n";

    for (const std::string& script : {std::string("/dev/zero"), dir.string(), fifo.string(), hugeFrame.string(),
                                      controls.string()}) {
        SCOPED_TRACE(script);
        const auto run =
            runGameStderr("", "--headless --frames 5 --save-dir '" + dir.string() + "' --script '" + script + "'");
        EXPECT_EQ(run.exitCode, 2);
        const auto lines = programLines(run.out);
        ASSERT_EQ(lines.size(), 1u) << run.out.substr(0, 500);
        EXPECT_NE(lines[0].find("--script"), std::string::npos) << lines[0];
        EXPECT_TRUE(printable(lines[0])) << lines[0].substr(0, 200);
        EXPECT_LT(lines[0].size(), 300u);
    }
    std::filesystem::remove_all(dir);
}

// A window run where no display exists would fall to a driver that shows nothing and never end.
TEST(BadInputRun, AWindowRunWithNoDisplaySaysSoAndPointsToHeadless) {
    const auto dir = freshDir("no-display");
    const auto run = runGameStderr("-u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER XDG_RUNTIME_DIR='" + dir.string() + "'",
                                   "--frames 5 --save-dir '" + dir.string() + "'");
    EXPECT_EQ(run.exitCode, 1) << run.out;
    const auto lines = programLines(run.out);
    ASSERT_EQ(lines.size(), 1u) << run.out;
    EXPECT_NE(lines[0].find("no display"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("--headless"), std::string::npos) << lines[0];
    std::filesystem::remove_all(dir);
}

}  // namespace
