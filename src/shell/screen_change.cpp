// The one pattern of every change between full screens: a closing transition covers the stage,
// the screens are swapped under it when it shows "finished", an opening transition uncovers the
// new screen, and the arrival action runs when that one shows "finished". The starter takes the
// input handlers of the screen being left off first, so a second press cannot start a second
// change.

#include <utility>

#include "shell/game.h"

namespace game {

void Game::changeScreen(std::function<void()> swap, std::function<void()> arrive) {
    // One change at a time: a second would take the first one's place half-way and leave its
    // transition on the display.
    if (screenChange.running()) return;
    // The closing transition is the opening one's placement turned half a turn about the
    // stage centre (320, 240).
    screenChange.transition1 = runtime_.clips().create("Transition1");
    screenChange.transition1->setScale(kTransitionScale);
    screenChange.transition1->setRotation(180);
    screenChange.transition1->setPosition(kClosingTransitionHome.x, kClosingTransitionHome.y);
    root->addChild(screenChange.transition1);
    fitToView();
    screenChange.swap = std::move(swap);
    screenChange.arrive = std::move(arrive);
    screenChange.holdSwap = {};
    frameSteps_.on(FrameSteps::ScreenChange);
}

void Game::stepScreenChange() {
    ScreenChange& change = screenChange;
    if (change.transition1) {
        if (change.transition1->currentLabel() != "finished") return;
        if (change.holdSwap && change.holdSwap()) return;
        change.holdSwap = {};
        change.transition1->removeFromParent();
        change.transition1.reset();
        if (const auto swap = std::exchange(change.swap, {})) swap();
        // In the same frame as the swap: the new screen is first seen under the opening one,
        // which is watched from the next frame on.
        change.transition2 = runtime_.clips().create("Transition2");
        change.transition2->setScale(kTransitionScale);
        change.transition2->setPosition(kOpeningTransitionHome.x, kOpeningTransitionHome.y);
        root->addChild(change.transition2);
        fitToView();
        frameSteps_.on(FrameSteps::ScreenChange);
        return;
    }
    if (!change.transition2 || change.transition2->currentLabel() != "finished") return;
    frameSteps_.off(FrameSteps::ScreenChange);
    change.transition2->removeFromParent();
    change.transition2.reset();
    platform::Stage& stage = runtime_.stage();
    stage.setFocus(&stage);
    if (const auto arrive = std::exchange(change.arrive, {})) arrive();
}

void Game::goMenuToTrackSelect() {
    // The menu's handlers are already off: its press handler took them when play was pressed.
    changeScreen(
        [this] {
            if (mainMenu.clip) {
                mainMenu.disable();
                mainMenu.clip->removeFromParent();
                mainMenu.clip.reset();
            }
            buildTrackSelect();
        },
        [this] { enterTrackSelectFull(); });
}

void Game::goTrackSelectToMenu() {
    if (screenChange.running()) return;  // the screen is going already
    unwireTrackSelect();
    changeScreen(
        [this] {
            removeTrackSelect();
            showMainMenu();  // currentScreen is still ChooseTrack: the menu music runs on
        },
        {});
}

}  // namespace game
