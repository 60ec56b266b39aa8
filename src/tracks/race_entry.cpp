// The two ways from a loaded track into its race: the first-race help panel, then the transition
// that swaps the selection screen for the race scene.

#include "shell/game.h"
#include "shell/help_keys.h"

namespace game {

void Game::showFirstRaceHelp() {
    unwireTrackSelect();
    playInterfaceCue("ClickSound");
    Panel& help = firstRaceHelpPanel;
    // The controls the race will show: its touch controls on a touch screen, else the keys.
    help.clip = makeHelpPanel(runtime_.clips(), "FirstRaceHelpPanel", helpControlsFor(controls.touch.seen()), controls.keyBindings);
    help.clip->setPosition(0, 0);
    root->addChild(help.clip);
    fitToView();
    if (auto button = help.clip->childByName("continue_btn")) {
        button->setHandCursor(true);
        help.handlers.add(button, platform::EventType::PointerDown, [this](platform::Event&) { closeFirstRaceHelp(); });
    }
    help.handlers.add(runtime_.stagePtr(), platform::EventType::KeyDown, [this](platform::Event& e) { onFirstRaceHelpKey(e.keyCode); });
    offerFocus(help.clip, {"continue_btn"});
}

void Game::onFirstRaceHelpKey(int keyCode) {
    if (keyCode == 32 || keyCode == 13) closeFirstRaceHelp();
}

void Game::closeFirstRaceHelp() {
    if (!firstRaceHelpPanel) return;  // a second press in the same frame
    career.firstRaceHelpPending = false;
    firstRaceHelpPanel.close();
    goTrackSelectToRace();
}

void Game::goTrackSelectToRace() {
    if (screenChange.running()) return;  // the screen is going already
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
