/*
 * Copies the current slot's built-in data into the track state with the clock at zero, then
 * requests the race files and picks help or race.
 */
#include "shell/game.h"
#include "tracks/track_layouts.h"

namespace game {

void Game::loadTrack() {
    loadTrackData();
    requestRaceFiles();
    if (career.firstRaceHelpPending) showFirstRaceHelp();
    else goTrackSelectToRace();
}

void Game::loadTrackData() {
    const TrackData& data = trackData(track.currentTrack);
    track.trackTheme = std::string(data.theme);
    track.trackCodes = data.codes;
    track.timeLimit = data.timeLimit;
    track.elapsedSeconds = 0;
}

}  // namespace game
