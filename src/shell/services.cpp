// The game's calls to the outside: the advertising service and the display's full-screen state.

#include <iostream>

#include "platform/services/web_page.h"
#include "shell/game.h"

namespace game {

// Runs a call to the ad service so that a standard exception from it ends here as a line on
// stderr, and the caller carries on with its next step. Anything thrown that does not derive from
// std::exception still passes through.
void Game::guardedAdCall(std::string_view what, const std::function<void()>& call) {
    try {
        call();
    } catch (const std::exception& e) {
        std::cerr << "ad service: " << what << " failed: " << e.what() << "\n";
    }
}

void Game::onStageKeyDown(platform::Event& event) {
    if (event.appKey == platform::AppKey::Back) {
        event.preventDefault();
        onBackKey();
    } else if (event.appKey == platform::AppKey::Menu) {
        event.preventDefault();
        ads_.showHalfPageAd();
    }
}

void Game::onBackKey() {
    // On the race screen back never leaves unasked: a race under way pauses, and from the pause
    // panel (or the countdown, the help, the results) the player is asked first.
    if (currentScreen == Screen::Play) {
        // Only a race under way without its panel is paused here, and that press does nothing
        // more. Every other state of the race screen goes on to the question, and a refusal leaves
        // everything as it was.
        if (!pausePanel && race.racePhase == RacePhase::Race) {
            pauseOnFocusLoss();
            return;
        }
        if (!platform::confirmLeaving(kLeaveRaceQuestion)) return;
    }
    // The ad service is told before the page is left, and under the guard, so a failure there
    // cannot keep the player from leaving.
    guardedAdCall("exit", [this] { ads_.exit(); });
    platform::leavePage();
}

void Game::openMoreGames() {
    guardedAdCall("more games", [this] { ads_.moreGames(); });
}

void Game::openSponsorPage() {
    if (hasSponsorPage()) platform::openUrl(config.sponsorPageUrl);
}

bool Game::hasMoreGames() const { return ads_.hasMoreGames(); }
bool Game::hasSponsorPage() const { return platform::isWebAddress(config.sponsorPageUrl); }
bool Game::hasPromoPage() const { return platform::isWebAddress(config.promoPageUrl); }

// The listeners go into the caller's group and so last as long as it keeps them. Whether each page
// is available is read once, here: a later change shows only when this is called again.
void Game::offerOutsidePages(const platform::DisplayObject& screen, platform::ListenerGroup& group, std::string_view moreGamesButton) {
    const auto sponsor = screen.childByName("sponsor_btn");
    const auto moreGames = screen.childByName(moreGamesButton);
    offerButton(sponsor, hasSponsorPage());
    offerButton(moreGames, hasMoreGames());
    for (const auto& button : {sponsor, moreGames})
        if (button) button->setHandCursor(true);
    group.add(sponsor, platform::EventType::PointerDown, [this](platform::Event&) { openSponsorPage(); });
    group.add(moreGames, platform::EventType::PointerDown, [this](platform::Event&) { openMoreGames(); });
}

// Sets all three switches both ways, so a button hidden earlier comes back whole when its page is
// available. The children have a switch of their own, set along with the button's.
void Game::offerButton(const std::shared_ptr<platform::DisplayObject>& button, bool available) {
    if (!button) return;
    button->setVisible(available);
    button->setTakesInput(available);
    button->setChildrenTakeInput(available);
}

void Game::toggleFullScreen() {
    platform::Stage& stage = runtime_.stage();
    if (stage.displayState() == platform::DisplayState::FullScreen) {
        leaveFullScreen();
        return;
    }
    stage.setFullScreenSourceRect({0, 0, platform::Stage::kWidth, platform::Stage::kHeight});
    stage.setDisplayState(platform::DisplayState::FullScreen);
    stage.setFocus(&stage);
    // Emptied before adding, so that repeated switches never leave two watchers. The watcher
    // catches a return to the normal display that did not come through this toggle.
    fullScreenWatch_.clear();
    fullScreenWatch_.add(runtime_.stagePtr(), platform::EventType::FullScreenChange, [this](platform::Event&) {
        if (runtime_.stage().displayState() == platform::DisplayState::Normal) leaveFullScreen();
    });
}

void Game::leaveFullScreen() {
    platform::Stage& stage = runtime_.stage();
    // The watch goes before the display state is set; otherwise this method's own change could
    // call it again through the listener.
    fullScreenWatch_.clear();
    stage.setDisplayState(platform::DisplayState::Normal);
    stage.setFullScreenSourceRect({0, 0, platform::Stage::kWidth, platform::Stage::kHeight});
    stage.setFocus(&stage);
    // Keys held when the display changed never see their release.
    rider.keyAccelerate = rider.keyBrake = rider.keyLeft = rider.keyRight = false;
    if (!pausePanel && currentScreen == Screen::Play && race.racePhase == RacePhase::Race) pauseRace();
}

void Game::showFullScreenState() {
    const char* label = runtime_.stage().displayState() == platform::DisplayState::FullScreen ? "leave" : "enter";
    const std::shared_ptr<platform::DisplayObject> buttons[] = {mainMenu.clip ? mainMenu.clip->childByName("fullScreen_btn") : nullptr,
                                                                scene.fullScreenButton};
    for (const auto& button : buttons)
        if (const auto icon = button ? button->child<platform::Clip>("icon_mc") : nullptr)
            if (icon->currentLabel() != label) icon->gotoAndStop(label);
}

// Called once a panel has closed, so that the second press of a double click does not land on what
// the panel covered.
void Game::letNoPressThrough() {
    // About a double click's interval, a third of a second.
    constexpr int kHoldFrames = 10;
    runtime_.stage().holdPresses(kHoldFrames);
}

}  // namespace game
