// The one pattern of every change between full screens: a closing transition covers the stage,
// the screens are swapped under it when it shows "finished", an opening transition uncovers the
// new screen, and the arrival action runs when that one shows "finished". The starter takes the
// input handlers of the screen being left off first, so a second press cannot start a second
// change.

#include "shell/game.h"

namespace game {

void Game::changeScreen(std::function<void()> swap, std::function<void()> arrive) {
    platform::Stage& stage = runtime_.stage();
    // The closing transition is the opening one's placement turned half a turn about the
    // stage centre (320, 240).
    transition1 = runtime_.clips().create("Transition1");
    transition1->setScale(kTransitionScale);
    transition1->setRotation(180);
    transition1->setPosition(kClosingTransitionHome.x, kClosingTransitionHome.y);
    root->addChild(transition1);
    fitToView();
    stage.removeEventListener(transitionPoll_);
    transitionPoll_ = stage.addEventListener(
        platform::EventType::EnterFrame, [this, swap = std::move(swap), arrive = std::move(arrive)](platform::Event&) mutable {
            if (!transition1 || transition1->currentLabel() != "finished") return;
            platform::Stage& st = runtime_.stage();
            st.removeEventListener(transitionPoll_);
            transition1->removeFromParent();
            transition1.reset();
            if (swap) swap();
            // In the same frame as the swap: the new screen is first seen under the opening one.
            transition2 = runtime_.clips().create("Transition2");
            transition2->setScale(kTransitionScale);
            transition2->setPosition(kOpeningTransitionHome.x, kOpeningTransitionHome.y);
            root->addChild(transition2);
            fitToView();
            transitionPoll_ = st.addEventListener(platform::EventType::EnterFrame, [this, arrive = std::move(arrive)](platform::Event&) {
                if (!transition2 || transition2->currentLabel() != "finished") return;
                platform::Stage& s = runtime_.stage();
                s.removeEventListener(transitionPoll_);
                transitionPoll_ = 0;
                transition2->removeFromParent();
                transition2.reset();
                s.setFocus(&s);
                if (arrive) arrive();
            });
        });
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
    unwireTrackSelect();
    changeScreen(
        [this] {
            removeTrackSelect();
            showMainMenu();  // currentScreen is still "chooseTrack": the menu music runs on
        },
        {});
}

}  // namespace game
