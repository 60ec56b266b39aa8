#pragma once

#include <span>
#include <string>

namespace game {

// The loaded track: which slot, its theme, its tile codes and its time. Set by loadTrack and kept
// through the race and back to track selection.
struct TrackState {
    int currentTrack = 1;            // slot 1..15
    std::string trackTheme = "desert3";
    std::span<const int> trackCodes;  // built-in data, valid for the whole run
    double timeLimit = 320;           // seconds
    double elapsedSeconds = 0;        // race seconds so far
    // The track is ridden as a time trial: alone with its ghosts, no rivals, no prize, no bet.
    // Set by every way into a race from the selection screen; kept for "again".
    bool timeTrial = false;
};

}  // namespace game
