// What the game does once per display frame, in one place and in this order. The stage's clips
// have advanced and the timers and tweens have run before it (see platform::Runtime::step).

#include "shell/game.h"

namespace game {

void Game::onFrame() {
    const FrameSteps frameStart = frameSteps_;
    // 0. What reaches the output's edges follows the output's shape.
    keepFitToView();
    // 1. The controller's buttons take the meaning of the screen: race keys while riding, menu
    // keys elsewhere; the touch controls go once the race has ended.
    updatePadMode();
    dropTouchControlsAfterRace();
    // 2. The keyboard focus frame follows its button, and is not drawn over a screen change; the
    // full-screen buttons show the display's state.
    focus.setCovered(screenChange.running());
    focus.update();
    showFullScreenState();
    // 3. Start-up: the preloader while the package loads, then the start of the intro.
    if (frameSteps_.due(FrameSteps::Loader, frameStart)) onLoaderFrame();
    // 4. The intro, until it reaches its end.
    if (frameSteps_.due(FrameSteps::Intro, frameStart)) onIntroFrame();
    // 5. The race advances one step and its picture is rebuilt.
    const bool raceStepped = frameSteps_.due(FrameSteps::Race, frameStart);
    if (raceStepped) onRaceFrame();
    // 6. A screen change waits for its transition to finish.
    if (frameSteps_.due(FrameSteps::ScreenChange, frameStart)) stepScreenChange();
    // 6a. A file the player is picking for the time-trial panel, once the page has read it.
    if (frameSteps_.due(FrameSteps::PickedFile, frameStart)) stepPickedFile();
    // 7. What presents drawn between this race step and the next need of it.
    if (raceStepped && scene.built()) recordStepView();
}

}  // namespace game
