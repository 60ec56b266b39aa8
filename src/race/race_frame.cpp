// The race frame loop: one call of onRaceFrame advances the whole race by one step, then rebuilds
// the road picture from nothing. All motion here is counted per frame.

#include <algorithm>
#include <cmath>
#include <string>

#include "race/race_state.h"
#include "shell/game.h"

namespace game {

int drawDistanceForDetail(int detailLevel) {
    // Level 1 ("very low") must draw fewer strips than level 2 ("low").
    static constexpr int kStrips[] = {130, 140, 150, 160};
    return kStrips[std::clamp(detailLevel, 1, 4) - 1];
}

void Game::onRaceFrame() {
    auto& hud = *scene.raceLayer;

    // 1. HUD.
    platform::setChildText(hud, "speed_txt", std::to_string(static_cast<long>(rider.speed * 200)));
    const double codeCount = static_cast<double>(track.trackCodes.size());
    if (auto bar = hud.childByName("progressBar"))
        bar->setScaleX(std::floor(rider.currentTile / 5) / (codeCount - 6));
    if (auto bar = hud.childByName("nitroBar"))
        bar->setScaleX(static_cast<double>(rider.nitro) / rider.nitroMax);
    if (auto flame = scene.playerBike->childByName("nitro")) flame->setVisible(rider.nitroActive);
    stepFeedback();
    stepAchievementBanner();
    stepSplits();

    // 2. Weather: rain falls on "city1" only.
    if (track.trackTheme == "city1") stepRain();

    // 3. Lean pose.
    if (race.racePhase == RacePhase::Race) applyLeanPose();

    // 4-5. After the finish or the time-out the rider coasts to a standstill.
    if (race.racePhase == RacePhase::End) {
        double& bank = rider.bank;
        if (bank != 0) {
            bank *= 0.9;
            if (std::abs(bank) < 0.5) bank = 0;
        }
        showBank();
        rider.speed -= 0.01;
        if (rider.speed <= 0) {
            rider.speed = 0;
            showResults();
        }
    }
    if (race.racePhase == RacePhase::TimeOut) {
        rider.speed -= 0.01;
        if (rider.speed <= 0) {
            rider.speed = 0;
            showTimeOutScreen();
        }
    }

    // 6. The rider acts.
    if (race.racePhase == RacePhase::Race) updateRider();

    // 7-8. Advance along the track; the walk starts at the rider's tile and sub-step.
    rider.currentTile += rider.speed / 1.4;
    const long tile = static_cast<long>(std::floor(rider.currentTile));
    const int subStep = static_cast<int>(std::floor((rider.currentTile - std::floor(rider.currentTile)) * 10));

    // 9. Frame cycle of the challenger marker.
    race.blinkCounter = race.blinkCounter < 4 ? race.blinkCounter + 1 : 1;

    // 10. Clear the road picture.
    scene.stripLayer->removeAllChildren();
    scene.roadPieces.clear();
    scene.roadsidePieces.clear();
    scene.challengerMarkers.clear();

    // 11. One-shot trail clips advance one frame each; those that reach "end" leave the list.
    for (auto i = scene.oneShotClips.size(); i-- > 0;) {
        auto& trail = scene.oneShotClips[i];
        trail->clip->nextFrame();
        if (trail->clip->currentLabel() != "end") continue;
        scene.spareTrails[trail->trailCounter - 1].push_back(std::move(trail));
        scene.oneShotClips.erase(scene.oneShotClips.begin() + static_cast<long>(i));
    }

    // 12. Draw distance, looked up every frame so an option change applies on the next one.
    race.drawDistance = drawDistanceForDetail(race.detailLevel);

    // 13-15. The rivals move and are counted; the position text shows the place in every phase.
    const long riderStrip = static_cast<long>(std::floor(rider.currentTile * 10));
    stepVehicles(riderStrip);
    platform::setChildText(hud, "position_txt", std::to_string(race.racePosition));

    // 16. Steering decays; a tiny drift is no drift.
    if (rider.steerValue != 0) rider.steerValue /= 1.3;
    if (rider.driftValue > -0.05 && rider.driftValue < 0.05) rider.driftValue = 0;

    // 17. The road shifts sideways by last frame's drift.
    road.roadSlope += rider.driftValue * 1.5;
    road.roadX += rider.driftValue * 50;

    // 18. Rebuild the road, strip by strip.
    walkStrips(tile, subStep);

    // 19.
    rider.previousTile = std::floor(rider.currentTile);

    // 20. The reset offer: nitro while it stands stops the bike and pushes it back to the road.
    if (rider.keyNitro && race.racePhase == RacePhase::Race && race.resetOffered) {
        race.resetOffered = false;
        resetRider();
        ++raceStats.penalties;
    }

    // 21. The ghosts: this frame of the run is recorded, the ghosts move on a frame.
    recordGhostFrame();
}

void Game::onRaceClockTick() {
    track.elapsedSeconds += 1;
    if (track.timeLimit - track.elapsedSeconds == 0) {
        raceClock.stop();
        timeOut();
    }
}

void Game::onTopSpeedTick() {
    raceStats.topSpeedScore += 100;
    ++raceStats.topSpeedRun;
    if (raceStats.topSpeedRun > raceStats.longestTopSpeedRun) {
        raceStats.longestTopSpeedRun = raceStats.topSpeedRun;
        earnRaceAchievements(-1);
    }
}

void Game::onOffRoadTimer() {
    race.resetOffered = true;
    auto message = runtime_.clips().create("OffRoadMessage");
    message->setVisible(true);
    putHudMessage(std::move(message));
}

void Game::putHudMessage(std::shared_ptr<platform::Clip> clip) {
    clearHudMessage();
    scene.hudMessage = std::move(clip);
    if (!scene.raceLayer) return;
    scene.raceLayer->addChild(scene.hudMessage);
    scene.hudMessage->setPosition(210, 120);
}

void Game::clearHudMessage() {
    if (scene.hudMessage && scene.raceLayer && scene.hudMessage->parent() == scene.raceLayer.get())
        scene.raceLayer->removeChild(scene.hudMessage.get());
}

}  // namespace game
