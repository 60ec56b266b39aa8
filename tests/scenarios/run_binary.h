#pragma once

#include <array>
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace test {

// Result of one run of the game binary: its exit code and what it printed on stdout.
struct BinaryRun {
    int exitCode = -1;
    std::string out;
    bool timedOut = false;
};

// How long one run of the program may take before it counts as hung, in seconds (a whole race
// takes a few seconds headless, some tens under the sanitizers).
inline constexpr int kRunLimitSeconds = 180;

// Runs a shell command line whose program is `program` (with `before` and `after` around it:
// environment settings, arguments, redirections), capturing what it writes on stdout. A run
// still going after `limitSeconds` is killed and fails the test that made it.
inline BinaryRun runCommand(const std::string& before, const std::string& program, const std::string& after,
                            int limitSeconds = kRunLimitSeconds) {
    BinaryRun run;
    const std::string command = before + " timeout -k 5 " + std::to_string(limitSeconds) + " '" + program + "' " + after;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        ADD_FAILURE() << "cannot start: " << command;
        return run;
    }
    std::array<char, 4096> buffer{};
    while (const std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe)) run.out.append(buffer.data(), n);
    const int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // timeout(1) exits 124 after its signal, 137 after the kill that follows.
    run.timedOut = run.exitCode == 124 || run.exitCode == 137;
    if (run.timedOut) ADD_FAILURE() << "still running after " << limitSeconds << " s, killed: " << command;
    return run;
}

// Runs the game with the given arguments (a shell-quoted string), capturing stdout; stderr goes
// to the test log.
inline BinaryRun runGame(const std::string& args) { return runCommand("", MOTORCYCLE_BINARY, args); }

// A fresh empty folder for one test, removed when the value goes.
inline TempDir freshDir(const std::string& name) { return TempDir("test-" + name); }

// The last state dump a run printed (--dump-state writes one JSON object, possibly after
// other lines).
inline nlohmann::json lastJson(const std::string& out) {
    const auto start = out.rfind("\n{");
    return nlohmann::json::parse(start == std::string::npos ? out : out.substr(start + 1));
}

// A script of the scenario folder, by file name.
inline std::string scenario(const char* name) { return std::string(SCENARIO_DIR) + "/" + name; }

}  // namespace test
