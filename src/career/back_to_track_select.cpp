// The three ways from a race back to the track-selection screen: the results' continue, the
// time-out screen's continue and the pause panel's exit. Each covers the race with the closing
// transition, tears the race down under it, starts the menu music again and brings the
// selection screen in with its quick entry.

#include "shell/game.h"
#include "shell/sound_bank.h"

namespace game {

void Game::goTimeOutToTrackSelect() {
    changeScreen([this] { swapRaceForTrackSelect(); }, [this] { enterTrackSelectQuick(); });
}

void Game::goPauseExitToTrackSelect() {
    changeScreen([this] { swapRaceForTrackSelect(); }, [this] { enterTrackSelectQuick(); });
    // The panel goes once the closing transition is on its way.
    closePausePanel();
}

void Game::swapRaceForTrackSelect() {
    resultsScreen.close();
    timeOutScreen.close();
    teardownRace();
    track.timeTrial = false;  // a time trial ends with the way back to the map
    startMusic(kMenuMusic);  // lets go of the race's music
    buildTrackSelect();
    runtime_.screensSwapped();  // the race's art goes
}

}  // namespace game
