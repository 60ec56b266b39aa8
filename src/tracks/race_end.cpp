// The start of the race after the countdown, and its two endings: the finish line and the time
// limit.

#include <cmath>

#include "shell/game.h"
#include "shell/sound_bank.h"

namespace game {

void Game::startRace() {
    race.racePhase = RacePhase::Race;
    runtime_.stage().setFocus(&runtime_.stage());
    switchEngineLoop("EngineIdleSound");
    startMusic(kRaceMusic);
    raceClock.start();
    addRaceKeys();
    // A countdown that ran out while the game was in the background starts the race paused.
    if (!runtime_.stage().active()) pauseOnFocusLoss();
}

void Game::addRaceKeys() {
    if (!raceKeys_.empty()) return;
    raceKeys_.add(runtime_.stagePtr(), platform::EventType::KeyDown, [this](platform::Event& e) { onRaceKeyDown(e.keyCode); });
    raceKeys_.add(runtime_.stagePtr(), platform::EventType::KeyUp, [this](platform::Event& e) { onRaceKeyUp(e.keyCode); });
    syncHeldRaceKeys();
}

void Game::syncHeldRaceKeys() {
    // A key pressed while nobody listened (the countdown, a slider drag, the last race's results)
    // and still held counts as pressed now; one let go meanwhile counts as released.
    // Read through the current bindings, as the key handlers read a press.
    const platform::Stage& stage = runtime_.stage();
    const KeyBindings& keys = controls.keyBindings;
    const auto held = [&](RaceRole role) {
        for (const std::size_t slot : KeyBindings::slotsOf(role))
            if (stage.keyHeld(keys.codes()[slot])) return true;
        return false;
    };
    rider.keyLeft = held(RaceRole::Left);
    rider.keyRight = held(RaceRole::Right);
    rider.keyAccelerate = held(RaceRole::Accelerate);
    rider.keyBrake = held(RaceRole::Brake);
    rider.keyNitro = !pausePanel && held(RaceRole::Nitro);
}

void Game::removeRaceKeys() { raceKeys_.clear(); }

void Game::stopRaceTimers() {
    if (topSpeedTimer.running()) {
        topSpeedTimer.stop();
        clearHudMessage();
    }
    if (offRoadTimer.running()) {
        offRoadTimer.stop();
        race.resetOffered = false;
        clearHudMessage();
    }
    if (nitroTimer.running()) {
        nitroTimer.stop();
        rider.nitroActive = false;
        rider.topSpeed = rider.baseTopSpeed;
        clearHudMessage();
    }
}

void Game::endRaceInput() {
    raceClock.stop();
    removeRaceKeys();
}

void Game::beginCoasting(RacePhase phase, double decelStartMs) {
    race.racePhase = phase;
    if (musicChannel) musicChannel->stop();
    scene.playerBike->gotoAndStop("duz");
    switchEngineLoop("EngineDecelSound", decelStartMs);
    rider.engineSoundState = "decelerate2";
    stopRaceTimers();
}

void Game::finishRace() {
    // The slower the rider, the further into the deceleration sound it starts (up to 3.6 s).
    beginCoasting(RacePhase::End, std::trunc(3600 * std::abs(rider.topSpeed / 200 - rider.speed) * 200 / rider.topSpeed));
    checkBetAtFinish();
    endRaceInput();
}

void Game::timeOut() {
    beginCoasting(RacePhase::TimeOut, 0);
    endRaceInput();
}

void Game::showTimeOutScreen() {
    race.racePhase = RacePhase::TimeOutEnd;
    if (engineChannel) engineChannel->stop();
    platform::Stage& stage = runtime_.stage();
    stage.setFocus(&stage);
    Panel& screen = timeOutScreen;
    screen.clip = runtime_.clips().create("TimeOutScreen");
    screen.clip->setPosition(200, 200);
    root->addChild(screen.clip);
    if (auto button = screen.clip->childByName("continue_btn")) {
        button->setHandCursor(true);
        screen.handlers.add(button, platform::EventType::PointerDown, [this](platform::Event&) { closeTimeOutScreen(); });
    }
    screen.handlers.add(runtime_.stagePtr(), platform::EventType::KeyDown, [this](platform::Event& e) {
        if (e.keyCode == 32 || e.keyCode == 13) closeTimeOutScreen();
    });
    offerFocus(screen.clip, {"continue_btn"}, [this] { closeTimeOutScreen(); });
}

void Game::closeTimeOutScreen() {
    if (!timeOutScreen || timeOutScreen.handlers.empty()) return;  // already leaving
    if (engineChannel) engineChannel->stop();
    timeOutScreen.handlers.clear();
    goTimeOutToTrackSelect();
}

}  // namespace game
