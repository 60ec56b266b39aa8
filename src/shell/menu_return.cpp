// The selection screen's menu button: the screen goes behind the closing transition.

#include "shell/game.h"

namespace game {

void Game::goTrackSelectToMenu() {
    unwireTrackSelect();
    changeScreen([this] { removeTrackSelect(); currentScreen = "mainMenu"; }, {});
}

}  // namespace game
