#pragma once

#include <array>
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <sys/wait.h>

namespace test {

// Result of one run of the game binary: its exit code and what it printed on stdout.
struct BinaryRun {
    int exitCode = -1;
    std::string out;
};

// Runs the game with the given arguments (a shell-quoted string), capturing stdout; stderr goes
// to the test log.
inline BinaryRun runGame(const std::string& args) {
    BinaryRun run;
    const std::string command = std::string("'") + MOTORCYCLE_BINARY + "' " + args;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    std::array<char, 4096> buffer{};
    while (const std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe)) run.out.append(buffer.data(), n);
    const int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// A fresh empty directory under the system temp folder.
inline std::filesystem::path freshDir(const std::string& name) {
    const auto dir = std::filesystem::temp_directory_path() / ("motorcycle-test-" + name + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

// The last state dump a run printed (--dump-state writes one JSON object, possibly after
// other lines).
inline nlohmann::json lastJson(const std::string& out) {
    const auto start = out.rfind("\n{");
    return nlohmann::json::parse(start == std::string::npos ? out : out.substr(start + 1));
}

// A script of the scenario folder, by file name.
inline std::string scenario(const char* name) { return std::string(SCENARIO_DIR) + "/" + name; }

}  // namespace test
