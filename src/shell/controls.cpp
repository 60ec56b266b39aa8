// The ways to play besides the keyboard: a game controller and the touch controls turn into race
// keys; a crash rumbles the controller; a race pauses when the game loses the player's attention.

#include <algorithm>
#include <cmath>

#include "platform/display/stage.h"
#include "shell/game.h"

namespace game {

void Game::listenForControls() {
    platform::Stage& stage = runtime_.stage();
    using platform::EventType;
    const auto listen = [&](EventType type, std::function<void(platform::Event&)> fn) {
        stageListeners_.add(runtime_.stagePtr(), type, std::move(fn));
    };
    listen(EventType::PadAdded, [this](platform::Event& e) { controls.pad.added(e.padId); });
    listen(EventType::PadRemoved, [this](platform::Event& e) { controls.pad.removed(e.padId); });
    listen(EventType::PadChange, [this](platform::Event& e) {
        updatePadMode();
        controls.pad.change(e.padId, e.padControl, e.padValue, controls.keyBindings);
    });
    listen(EventType::FingerDown, [this](platform::Event& e) { onFinger(e); });
    listen(EventType::FingerMove, [this](platform::Event& e) { onFinger(e); });
    listen(EventType::FingerUp, [this](platform::Event& e) { onFinger(e); });
    listen(EventType::Deactivate, [this](platform::Event&) { pauseOnFocusLoss(); });
    // The menus' keyboard focus sees keys first; the pointer hides it.
    // In a race the keys are the race's alone.
    // While the screens change, no key reaches the screen that is going (its back would start a
    // second change); releases still reach the focus, which may have taken the press.
    stage.setKeyFilter([this](int keyCode, bool down) {
        if (ridingNow()) return false;
        if (down && screenChange.running()) return true;
        return focus.key(keyCode, down);
    });
    listen(EventType::PointerDown, [this](platform::Event&) { focus.pointerUsed(); });
    listen(EventType::PointerMove, [this](platform::Event&) { focus.pointerUsed(); });
}

void Game::sendControlKey(int keyCode, bool down) {
    platform::Stage& stage = runtime_.stage();
    if (down) stage.keyDown(keyCode);
    else stage.keyUp(keyCode);
}

bool Game::ridingNow() const {
    return currentScreen == Screen::Play && !pausePanel && !firstRaceHelpPanel && scene.built() &&
           (race.racePhase == RacePhase::Start || race.racePhase == RacePhase::Race);
}

void Game::updatePadMode() {
    const PadInput::Mode mode = ridingNow() ? PadInput::Mode::Race
                                : pausePanel ? PadInput::Mode::Paused
                                             : PadInput::Mode::Menu;
    controls.pad.setMode(mode, controls.keyBindings);
}

void Game::onFinger(platform::Event& e) {
    TouchControls& touch = controls.touch;
    const bool firstTouch = !touch.seen();
    touch.markSeen();
    if (firstTouch && raceControlsWanted() && !touch.shown()) showTouchControls();
    switch (e.type) {
        case platform::EventType::FingerDown: touch.fingerDown(e.fingerId, e.stage, controls.keyBindings); break;
        case platform::EventType::FingerMove: touch.fingerMove(e.fingerId, e.stage, controls.keyBindings); break;
        default: touch.fingerUp(e.fingerId, controls.keyBindings); break;
    }
}

bool Game::raceControlsWanted() const {
    return scene.built() && (race.racePhase == RacePhase::Start || race.racePhase == RacePhase::Race);
}

void Game::dropTouchControlsAfterRace() {
    if (controls.touch.shown() && !raceControlsWanted()) controls.touch.remove();
}

void Game::showTouchControls() {
    if (!controls.touch.seen() || !scene.raceLayer) return;
    controls.touch.show(runtime_.clips().create("TouchControls"), *scene.raceLayer, runtime_.stage(), controls.keyBindings);
    if (controls.touch.clip()) view.touch.capture(*controls.touch.clip());
    fitToView();
}

void Game::offerFocus(const std::shared_ptr<platform::DisplayObject>& owner, std::vector<std::string> order,
                      std::function<void()> back) {
    FocusLayer layer;
    layer.owner = owner;
    layer.order = std::move(order);
    layer.back = std::move(back);
    focus.push(std::move(layer));
}

void Game::setPadRumble(platform::PadRumble* rumble) { controls.rumble = rumble; }

void Game::rumblePad(double strength, int milliseconds) {
    if (!controls.vibration) return;
    if (const int pad = controls.pad.playingPad(); pad >= 0) {
        ++controls.rumbles;
        if (controls.rumble) controls.rumble->rumble(pad, strength, milliseconds);
    }
    if (controls.touch.seen()) {
        // A phone's motor has one strength: a harder crash shakes it longer, 40 to 120 ms.
        const int phoneMs = static_cast<int>(std::lround(40 + 80 * std::clamp(strength, 0.0, 1.0)));
        ++controls.vibrations;
        if (controls.rumble) controls.rumble->vibrate(std::min(phoneMs, milliseconds));
    }
}

void Game::pauseOnFocusLoss() {
    if (currentScreen != Screen::Play || race.racePhase != RacePhase::Race || pausePanel) return;
    // Keys let go while the game was away are never reported: none of them counts as held.
    rider.keyAccelerate = rider.keyBrake = rider.keyLeft = rider.keyRight = rider.keyNitro = false;
    pauseRace();
}

}  // namespace game
