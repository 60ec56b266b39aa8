// The rider: race keys, steering and the camera bank, the speed bands, nitro, jumps over crests
// with bounces, the off-road and wall rules, and the engine-sound state machine. Speeds are per
// frame; `speed` * 200 is the km/h the HUD shows.

#include <algorithm>
#include <cmath>

#include "race/track_codes.h"
#include "shell/game.h"

namespace game {

std::string_view leanLabel(int leanCounter) {
    if (leanCounter <= -6) return "sag3";
    if (leanCounter <= -4) return "sag2";
    if (leanCounter <= -2) return "sag1";
    if (leanCounter <= 1) return "duz";
    if (leanCounter <= 3) return "sol1";
    if (leanCounter <= 5) return "sol2";
    return "sol3";
}

namespace {

void showTrails(Game& game, bool shown) {
    game.scene.playerTrail1->setVisible(shown);
    game.scene.playerTrail2->setVisible(shown);
}

}  // namespace

// Keys act by the role they are bound to (the defaults: A or left, D or right, W or up, S or
// down, space, X or N for nitro, P or escape to pause, E to leave a paused race).
void Game::onRaceKeyDown(int keyCode) {
    switch (controls.keyBindings.roleOf(keyCode)) {
        case RaceRole::Left: rider.keyLeft = true; break;
        case RaceRole::Right: rider.keyRight = true; break;
        case RaceRole::Accelerate: rider.keyAccelerate = true; break;
        case RaceRole::Brake: rider.keyBrake = true; break;
        case RaceRole::Nitro:
            if (pausePanel) resumeRace();
            else rider.keyNitro = true;
            break;
        case RaceRole::Pause:
            if (pausePanel) resumeRace();
            else pauseRace();
            break;
        case RaceRole::Exit:
            if (pausePanel) exitRace();
            break;
        case RaceRole::None: break;
    }
}

void Game::onRaceKeyUp(int keyCode) {
    switch (controls.keyBindings.roleOf(keyCode)) {
        case RaceRole::Left: rider.keyLeft = false; break;
        case RaceRole::Right: rider.keyRight = false; break;
        case RaceRole::Accelerate: rider.keyAccelerate = false; break;
        case RaceRole::Brake: rider.keyBrake = false; break;
        case RaceRole::Nitro: rider.keyNitro = false; break;
        default: break;
    }
}

void Game::showBank() {
    // The comfort setting scales only what is drawn; the bank itself (and the trails) stay.
    const double drawn = rider.bank * controls.cameraTilt;
    if (scene.worldLayer) scene.worldLayer->setRotation(drawn);
    if (auto shadow = scene.playerBike->childByName("shadow")) shadow->setRotation(drawn);
}

void Game::applyLeanPose() {
    const std::string_view label = leanLabel(rider.leanCounter);
    if (scene.playerBike->currentLabel() != label) scene.playerBike->gotoAndStop(label);
}

void Game::updateRider() {
    RiderState& r = rider;

    // 1. Steering and bank. Left wins when both are held.
    double bank = r.bank;
    if (r.keyLeft) {
        r.steerValue = std::min(r.steerValue + (r.keyAccelerate ? r.speed / 4 : r.speed / 2), r.handling);
        r.leanCounter = std::min(r.leanCounter + 1, 6);
        bank += bank >= 0 ? 1 : 2.5;
    } else if (r.keyRight) {
        r.steerValue = std::max(r.steerValue - (r.keyAccelerate ? r.speed / 4 : r.speed / 2), -r.handling);
        r.leanCounter = std::max(r.leanCounter - 1, -6);
        bank -= bank <= 0 ? 1 : 2.5;
    } else {
        if (r.leanCounter != 0) r.leanCounter += r.leanCounter > 0 ? -1 : 1;
        if (bank != 0) {
            bank *= 0.9;
            if (std::abs(bank) < 0.5) bank = 0;
        }
    }
    bank = std::clamp(bank, -50.0, 50.0);
    r.bank = bank;
    showBank();
    const double trailShift = std::clamp(std::trunc(bank), -30.0, 30.0);
    scene.playerTrail1->setX(kBikeX + trailShift * 0.5);
    scene.playerTrail2->setX(kBikeX + trailShift);

    // 2. Throttle through the four bands.
    if (r.keyAccelerate) {
        const double kmh = r.speed * 200;
        double gain = 0.002;
        if (kmh < 0.4 * r.topSpeed) gain = 0.008;
        else if (kmh < 0.6 * r.topSpeed) gain = 0.006;
        else if (kmh < 0.8 * r.topSpeed) gain = 0.004;
        r.speed += gain * r.upgradeAcc;
        if (r.nitroActive) r.speed += 0.004 * r.upgradeAcc;
        if (!r.offRoad && r.engineSoundState != "accelerate") {
            switchEngineLoop("EngineAccelSound");
            r.engineSoundState = "accelerate";
        }
    } else {
        // 3. Coasting.
        r.speed -= 0.0025;
        if (!r.offRoad && (r.engineSoundState == "accelerate" || (r.engineSoundState == "decelerate2" && !r.keyBrake))) {
            switchEngineLoop("EngineDecelSound");
            r.engineSoundState = "decelerate1";
        }
        // 4. Braking.
        if (r.keyBrake) {
            r.speed -= 0.005;
            if (!r.offRoad && r.engineSoundState != "stable_0" && r.engineSoundState != "decelerate2") {
                switchEngineLoop("EngineDecelSound");
                r.engineSoundState = "decelerate2";
            }
        }
    }

    // 5. Nitro.
    if (r.keyNitro && !race.resetOffered && r.nitro > 0 && !r.nitroActive) startNitro();

    // 6. Limits.
    if (r.speed < 0) {
        r.speed = 0;
        if (r.engineSoundState != "stable_0") {
            r.engineSoundState = "stable_0";
            switchEngineLoop("EngineIdleSound");
        }
    } else if (r.speed * 200 >= r.topSpeed) {
        r.speed = r.topSpeed / 200;
        if (!raceStats.topSpeedReached) {
            raceStats.topSpeedReached = true;
            earnRaceAchievements(-1);
        }
        if (!topSpeedTimer.running()) topSpeedTimer.start();
    } else if (topSpeedTimer.running()) {
        topSpeedTimer.stop();
        raceStats.topSpeedRun = 0;  // a run at top speed is unbroken seconds
    }
}

double Game::riderJumpWork(char hillDigit, char previousHillDigit) {
    RiderState& r = rider;
    platform::Clip& bike = *scene.playerBike;
    const double before = bike.y();
    const int hill = digitValue(hillDigit);
    const int previousHill = digitValue(previousHillDigit);

    // Take-off: the road drops away under the bike at a crest.
    if (hill < 5 && previousHill >= 5 && r.jumpSpeed == kOnGround) {
        playEffect("WhooshSound");
        r.jumpSpeed = takeOffSpeedForDrop(previousHill - hill);
    }
    if (r.jumpSpeed != kOnGround) {
        bike.setY(bike.y() + r.jumpSpeed);
        r.jumpHeight += r.jumpSpeed - road.hillValue * r.speed * 10;
        road.pitchValue = r.jumpHeight * 0.07 + kBasePitch;
        road.cameraY = -r.jumpHeight * 1.4;
        r.jumpSpeed += 0.9;
        if (r.bounceCounter > 0) {
            showTrails(*this, true);
            if (++r.bounceCounter > 2) r.bounceCounter = 0;
        } else {
            showTrails(*this, false);
        }
    } else {
        r.jumpHeight = 0;
        road.pitchValue = kBasePitch;
        road.cameraY = 0;
        showTrails(*this, true);
    }
    // Landing, with bounces until the bike comes down slowly enough.
    if (bike.y() > kBikeGroundY) {
        playEffect("LandingSound");
        bike.setY(kBikeGroundY);
        r.jumpHeight = 0;
        if (r.jumpSpeed > 3) {
            r.jumpSpeed *= -0.5;
            r.bounceCounter = 1;
        } else {
            r.jumpSpeed = kOnGround;
            r.bounceCounter = 0;
        }
        showTrails(*this, true);
    }
    if (auto shadow = bike.childByName("shadow"))
        shadow->setY(bike.y() < kBikeGroundY ? 25 + (kBikeGroundY - bike.y()) : 25);
    return before - bike.y();
}

void Game::riderOffRoadWork() {
    RiderState& r = rider;
    const double x = road.stripX;
    r.offRoad = race.racePhase == RacePhase::Race && (x > 770 || x < -130);
    if (r.offRoad) {
        if (r.speed > 0.1) r.speed -= r.speed * 0.025;
        if (!offRoadTimer.running()) offRoadTimer.start();
    } else if (offRoadTimer.running()) {
        offRoadTimer.stop();
        race.resetOffered = false;
        clearHudMessage();
    }
    // The walls at the road's edges throw the rider back towards the centre.
    if (x < -80 || x > 720) {
        r.driftValue = x < -80 ? 2 : -2;
        r.speed *= 0.7;
        switchEngineLoop("EngineAccelSound");
        r.engineSoundState = "accelerate";
        playEffect("CrashSound");
        startCrashFlash();
        rumblePad(0.4, 150);
    }
}

void Game::resetRider() {
    rider.speed = 0;
    rider.steerValue = -0.0048 * (road.roadX - 320);
}

void Game::startNitro() {
    playEffect("NitroSound");
    rider.nitroActive = true;
    nitroTimer.reset();
    nitroTimer.start();
    rider.topSpeed = rider.nitroMaxSpeed;
}

void Game::onNitroTick() {
    rider.nitro -= 1;
    if (rider.nitro <= 0) endNitro();
}

void Game::endNitro() {
    rider.nitroActive = false;
    nitroTimer.stop();
    rider.topSpeed = rider.baseTopSpeed;
}

}  // namespace game
