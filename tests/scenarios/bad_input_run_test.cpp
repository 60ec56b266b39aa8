// The real program given what it cannot use: one clear line on stderr and the right exit code,
// never a hang, an abort or a window nobody can see.

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "scenarios/run_binary.h"

using test::freshDir;

namespace {

// Runs `binary` with the environment changes `env` (an env(1) argument list), capturing its
// stderr; `stdoutTo` is a shell redirection of its stdout. A hang fails the test instead of
// stalling the suite.
test::BinaryRun runStderr(const std::string& binary, const std::string& env, const std::string& args,
                          const std::string& stdoutTo = ">/dev/null") {
    return test::runCommand("env " + env, binary, args + " 2>&1 " + stdoutTo);
}

test::BinaryRun runGameStderr(const std::string& env, const std::string& args, const std::string& stdoutTo = ">/dev/null") {
    return runStderr(MOTORCYCLE_BINARY, env, args, stdoutTo);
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

TEST(BadInputRun, AWindowRunOnAnUnreachableDisplayNamesIt) {
    const auto dir = freshDir("unreachable-display");
    const auto run = runGameStderr("-u WAYLAND_DISPLAY -u SDL_VIDEODRIVER DISPLAY=:7654 XDG_RUNTIME_DIR='" + dir.string() + "'",
                                   "--frames 5 --save-dir '" + dir.string() + "'");
    EXPECT_EQ(run.exitCode, 1) << run.out;
    const auto lines = programLines(run.out);
    ASSERT_EQ(lines.size(), 1u) << run.out;
    EXPECT_NE(lines[0].find("':7654' (DISPLAY)"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("--headless"), std::string::npos) << lines[0];
    std::filesystem::remove_all(dir);
}

// The system's request to end (SIGTERM at a shutdown, a logout, a `kill`) ends a window run in a
// race at once, without the question closing the window asks, and the career it had stays.
TEST(BadInputRun, ASignalMidRaceEndsAWindowRunWithoutAQuestionAndKeepsTheCareer) {
    const auto dir = test::freshDir("terminated");
    const std::string saves = " --save-dir '" + dir.string() + "' 2>/dev/null";
    const auto won = test::lastJson(test::runGame("--headless --race 7 --autopilot --until racePhase=results --dump-state" + saves).out);
    ASSERT_GT(won["moneyTotal"].get<int>(), 0);
    // timeout(1) sends SIGTERM after 3 s and exits 124 once the game has ended; 137 means the
    // game was still there 10 s later and had to be killed.
    const std::string command = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout -s TERM -k 10 3 '" +
                                std::string(MOTORCYCLE_BINARY) + "' --race 7 --autopilot" + saves + " >/dev/null";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status)) << command;
    EXPECT_EQ(WEXITSTATUS(status), 124) << "the game did not end on SIGTERM: " << command;
    const auto after = test::lastJson(test::runGame("--headless --frames 5 --dump-state" + saves).out);
    EXPECT_EQ(after["moneyTotal"], won["moneyTotal"]);
}

// A script hold (click or wait) whose frame came and that is still pending when the run ends
// failed the script, however the run ended: one line naming it, exit 3.
TEST(BadInputRun, AHoldPendingWhenTheRunEndsIsOneLineAndExitThree) {
    const auto dir = freshDir("pending-hold");
    const auto script = dir / "pending.script";
    std::ofstream(script) << "2 click nothing_btn\n";
    for (const std::string& stop : {std::string("--frames 20"), std::string("--frames 20 --until currentScreen=nowhere")}) {
        SCOPED_TRACE(stop);
        const auto run = runGameStderr("", "--headless " + stop + " --save-dir '" + dir.string() + "' --script '" + script.string() + "'");
        EXPECT_EQ(run.exitCode, 3) << run.out;
        const auto lines = programLines(run.out);
        ASSERT_EQ(lines.size(), 1u) << run.out;
        EXPECT_EQ(lines[0], "motorcycle: script line 1: click 'nothing_btn' still pending when the run ended at frame 20");
    }
    std::filesystem::remove_all(dir);
}

TEST(BadInputRun, AScreenshotFrameTheRunNeverReachedIsSaid) {
    const auto dir = freshDir("late-screenshot");
    const auto shot = dir / "late.png";
    // A headless run with no stop condition is one frame; --until ends it when it likes.
    for (const std::string& stop : {std::string(""), std::string("--until frame=3")}) {
        SCOPED_TRACE(stop);
        const auto run = runGameStderr("", "--headless " + stop + " --screenshot-at 40 '" + shot.string() + "' --save-dir '" + dir.string() + "'");
        EXPECT_EQ(run.exitCode, 2) << run.out;
        const auto lines = programLines(run.out);
        ASSERT_EQ(lines.size(), 1u) << run.out;
        EXPECT_NE(lines[0].find("--screenshot-at 40"), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find("before it"), std::string::npos) << lines[0];
        EXPECT_FALSE(std::filesystem::exists(shot));
    }
    std::filesystem::remove_all(dir);
}

// What the program prints must reach its stdout: a full or closed one fails the run, as with
// any command-line tool, and --version and -h answer as GNU tools do.
TEST(BadInputRun, OutputThatCannotBeWrittenFailsTheRun) {
    for (const std::string& args : {std::string("--help"), std::string("-h"), std::string("--version"),
                                    std::string("--print-track 3")}) {
        SCOPED_TRACE(args);
        EXPECT_EQ(runGameStderr("", args, ">/dev/null").exitCode, 0);
        for (const char* broken : {">/dev/full", ">&-"}) {
            const auto run = runGameStderr("", args, broken);
            EXPECT_EQ(run.exitCode, 1) << broken;
            const auto lines = programLines(run.out);
            ASSERT_EQ(lines.size(), 1u) << run.out;
            EXPECT_NE(lines[0].find("cannot write to standard output"), std::string::npos) << lines[0];
        }
    }
    const auto version = test::runGame("--version");
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_TRUE(version.out.starts_with("motorcycle ")) << version.out;
    EXPECT_EQ(std::count(version.out.begin(), version.out.end(), '\n'), 1) << version.out;
}

// The stand-in advertising service's debug lines are for developers: shown with --verbose only.
TEST(BadInputRun, TheAdvertisingServiceIsQuietUnlessVerbose) {
    const auto dir = freshDir("ads-quiet");
    const std::string run = "--headless --frames 5 --save-dir '" + dir.string() + "'";
    EXPECT_EQ(runGameStderr("", run).out.find("ad service:"), std::string::npos);
    EXPECT_NE(runGameStderr("", run + " --verbose").out.find("ad service: initialise"), std::string::npos);
    std::filesystem::remove_all(dir);
}

// A program whose data is not where it looks says every place it looked.
TEST(BadInputRun, MissingDataNamesEveryPlaceSearched) {
    const auto dir = freshDir("no-data");
    std::filesystem::create_directories(dir / "bin");
    const auto copy = dir / "bin" / "motorcycle";
    std::filesystem::copy_file(MOTORCYCLE_BINARY, copy);
    const auto run = runStderr(copy.string(), "", "--headless --frames 5 --save-dir '" + (dir / "save").string() + "'");
    EXPECT_EQ(run.exitCode, 1) << run.out;
    const auto lines = programLines(run.out);
    ASSERT_EQ(lines.size(), 1u) << run.out;
    EXPECT_NE(lines[0].find("'" + (dir / "bin" / "art" / "manifest.json").string() + "' or '" + dir.string() + "/share/"),
              std::string::npos)
        << lines[0];
    EXPECT_NE(lines[0].find("/motorcycle/art/manifest.json'"), std::string::npos) << lines[0];
    std::filesystem::remove_all(dir);
}

}  // namespace

// The suite's own runner: a program that hangs is killed at the limit and fails the test, so a
// hung game cannot stall the suite.
TEST(BadInputRun, AHungRunIsKilledAtTheLimitAndFailsTheTest) {
    test::BinaryRun run;
    EXPECT_NONFATAL_FAILURE(run = test::runCommand("", "/bin/sleep", "30", 1), "still running after 1 s");
    EXPECT_TRUE(run.timedOut);
}
