// The two ways from a loaded track into its race: the first-race help panel, then the transition
// that swaps the selection screen for the race scene.

#include "shell/game.h"
#include "shell/help_keys.h"

namespace game {

void Game::showFirstRaceHelp() {
    unwireTrackSelect();
    playInterfaceCue("ClickSound");
    firstRaceHelpPanel = runtime_.clips().create("FirstRaceHelpPanel");
    firstRaceHelpPanel->setPosition(0, 0);
    root->addChild(firstRaceHelpPanel);
    showHelpKeys(*firstRaceHelpPanel, controls.keyBindings);
    if (auto button = firstRaceHelpPanel->childByName("continue_btn")) {
        button->setHandCursor(true);
        button->addEventListener(platform::EventType::PointerDown, [this](platform::Event&) { closeFirstRaceHelp(); });
    }
    helpKeyListener_ = runtime_.stage().addEventListener(platform::EventType::KeyDown, [this](platform::Event& e) { onFirstRaceHelpKey(e.keyCode); });
    offerFocus(firstRaceHelpPanel, {"continue_btn"});
}

void Game::onFirstRaceHelpKey(int keyCode) {
    if (keyCode == 32 || keyCode == 13) closeFirstRaceHelp();
}

void Game::closeFirstRaceHelp() {
    if (!firstRaceHelpPanel) return;  // a second press in the same frame
    career.firstRaceHelpPending = false;
    runtime_.stage().removeEventListener(helpKeyListener_);
    helpKeyListener_ = 0;
    firstRaceHelpPanel->removeFromParent();
    firstRaceHelpPanel.reset();  // releases the panel and its press handler
    goTrackSelectToRace();
}

void Game::goTrackSelectToRace() {
    prefetchRaceArt();
    playEffect("WhooshSound");
    unwireTrackSelect();
    changeScreen(
        [this] {
            runtime_.stage().setQuality(raceRenderQuality());
            removeTrackSelect();
            setupRace();
            runtime_.screensSwapped();  // the menus' art goes; the race's was asked for ahead
        },
        {});
}

}  // namespace game
