#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace game {

// What the program was asked to do. Every option is optional; no options means: play in a window.
struct CommandLine {
    bool headless = false;
    std::optional<long> frames;                  // quit after this many frames
    std::optional<std::string> untilField;       // quit after the first frame where the state dump
    std::string untilValue;                      //   has untilField == untilValue
    std::optional<std::string> scriptFile;       // timed input events
    std::optional<int> raceSlot;                 // 1..15: skip the menus and race this track
    bool autopilot = false;
    std::optional<std::string> betKind;          // "single" or "double"
    std::optional<std::string> motion;           // "smooth", "classic" or "smooth-always", for this run
    std::optional<std::string> screenshotFile;   // written when the run ends
    std::vector<std::pair<long, std::string>> screenshotsAt;  // (frame, file)
    bool dumpState = false;
    std::optional<std::string> saveDir;
    std::optional<std::uint64_t> seed;
    std::optional<bool> fullScreen;              // --fullscreen / --windowed
    std::optional<int> printTrackSlot;           // print the track's data as JSON and exit
    std::optional<std::pair<int, std::string>> exportGhost;  // (slot, file): write the track's ghost to a file and exit
    std::optional<std::string> importGhost;      // a shared ghost file to keep as its track's second ghost, then exit
    std::optional<std::pair<int, int>> outputSize;  // headless: the output's width and height in pixels
    bool verbose = false;                        // log the advertising service's calls
    bool help = false;                           // print the help and exit
    bool version = false;                        // print the name and version and exit
};

struct CommandLineResult {
    std::optional<CommandLine> options;  // set when the arguments were valid
    std::string error;                   // one line, when they were not
};

CommandLineResult parseCommandLine(const std::vector<std::string>& args);

// The text --help prints.
std::string commandLineHelp();

}  // namespace game
