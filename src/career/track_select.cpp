// The track-selection screen: built behind the closing transition, entered when the opening one
// has finished.

#include "shell/game.h"

namespace game {

void Game::buildTrackSelect() {
    runtime_.stage().setQuality(platform::RenderQuality::High);
    currentScreen = "chooseTrack";
    trackSelect = runtime_.clips().has("TrackSelectScreen") ? runtime_.clips().create("TrackSelectScreen")
                                                            : std::make_shared<platform::Clip>();
    root->addChild(trackSelect);
    platform::Stage& stage = runtime_.stage();
    stage.setFocus(root.get());
}

void Game::enterTrackSelectFull() {}

void Game::enterTrackSelectQuick() {}

void Game::unwireTrackSelect() {}

void Game::removeTrackSelect() {
    unwireTrackSelect();
    if (!trackSelect) return;
    trackSelect->removeFromParent();
    trackSelect.reset();
}

}  // namespace game
