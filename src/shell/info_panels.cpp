// The instructions and credits panels of the main menu: they slide down over the menu, close by
// their button, space or enter, and slide back up before the menu takes input again.

#include "shell/game.h"
#include "shell/help_keys.h"

namespace game {

namespace {

constexpr double kPanelHiddenY = -500;  // above the stage
constexpr double kSlideSeconds = 0.5;

// Both panels work alike; `clip` is the panel's fresh clip, `close` its own close operation.
void openInfoPanel(platform::Runtime& runtime, const std::shared_ptr<platform::DisplayObject>& root, InfoPanel& panel,
                   std::shared_ptr<platform::Clip> clip, const std::function<void()>& close) {
    panel.handlers.clear();
    panel.clip = std::move(clip);
    panel.clip->setY(kPanelHiddenY);
    root->addChild(panel.clip);
    runtime.tweener().tween(panel.clip, {.duration = kSlideSeconds, .ease = platform::Ease::ExpoOut, .y = 0});
    if (const auto button = panel.clip->childByName("close_btn")) button->setHandCursor(true);
    panel.handlers.add(panel.clip->childByName("close_btn"), platform::EventType::PointerDown, [close](platform::Event&) { close(); });
    panel.handlers.add(runtime.stagePtr(), platform::EventType::KeyDown, [close](platform::Event& e) {
        if (e.keyCode == 32 || e.keyCode == 13) close();
    });
}

// Slides the panel away; when it is gone `done` runs. A panel already closing is left alone.
void closeInfoPanel(platform::Runtime& runtime, InfoPanel& panel, std::function<void()> done) {
    if (!panel.clip || panel.handlers.empty()) return;
    panel.handlers.clear();
    runtime.tweener().tween(panel.clip, {.duration = kSlideSeconds,
                                         .ease = platform::Ease::ExpoIn,
                                         .y = kPanelHiddenY,
                                         .onComplete = [&panel, done = std::move(done)] {
                                             panel.clip->removeFromParent();
                                             panel.clip.reset();
                                             done();
                                         }});
}

}  // namespace

void Game::openInstructions() {
    // On a touch screen it teaches the race's touch controls instead of the keys.
    openInfoPanel(runtime_, root, instructionsPanel,
                  makeHelpPanel(runtime_.clips(), "InstructionsPanel", helpControlsFor(controls.touch.seen()), controls.keyBindings),
                  [this] { closeInstructions(); });
    offerFocus(instructionsPanel.clip, {"close_btn"}, [this] { closeInstructions(); });
}

void Game::closeInstructions() {
    if (!instructionsPanel.clip || instructionsPanel.handlers.empty()) return;
    playEffect("WhooshSound");
    letNoPressThrough();
    closeInfoPanel(runtime_, instructionsPanel, [this] { enableMainMenu(); });
}

void Game::openCredits() {
    openInfoPanel(runtime_, root, creditsPanel, runtime_.clips().create("CreditsPanel"), [this] { closeCredits(); });
    offerOutsidePages(*creditsPanel.clip, creditsPanel.handlers);
    offerFocus(creditsPanel.clip, {"close_btn", "sponsor_btn", "moreGames_btn"}, [this] { closeCredits(); });
}

void Game::closeCredits() {
    if (!creditsPanel.clip || creditsPanel.handlers.empty()) return;
    playEffect("WhooshSound");
    letNoPressThrough();
    closeInfoPanel(runtime_, creditsPanel, [this] { enableMainMenu(); });
}

}  // namespace game
