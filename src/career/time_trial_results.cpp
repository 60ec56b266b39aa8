// The end of a time trial: at a standstill after the finish line, the run's time against the best
// ghost, the best time and the ghost kept (a faster run becomes both), the records that mean
// something alone (finishes, a run without the reset, seconds at top speed) and the save; no
// money, no place, no score. From its screen "again" rides the same track once more through the
// transition a race start has, and "continue" goes back to the selection screen as after a race.

#include <string>

#include "platform/display/text_field.h"
#include "shell/game.h"

namespace game {

void Game::showTimeTrialResults() {
    putUpResultsScreen("TimeTrialResults");

    const auto t = static_cast<std::size_t>(track.currentTrack - 1);
    const auto seconds = static_cast<long>(track.elapsedSeconds);
    if (seconds < career.track_userTimes[t]) career.track_userTimes[t] = seconds;
    if (raceStats.penalties == 0) career.track_penalties[t] = true;
    recordFinishForAchievements(-1);  // no race score: alone, the score achievements do not count
    keepGhostAtFinish();
    saveCareer();

    platform::Clip& screen = *resultsScreen.clip;
    const std::size_t runFrames = ghosts.recording.frames.size();
    platform::setChildText(screen, "time_txt", runTimeText(runFrames));
    if (const auto diff = screen.child<platform::TextField>("bestDiff_txt")) {
        diff->setText(splits.finishSeconds ? splitText(*splits.finishSeconds) + " vs best" : "no ghost to race against");
        diff->setColour(splits.finishSeconds ? splitColour(*splits.finishSeconds) : platform::Rgb{255, 210, 58});
    }
    const bool newBest = ghosts.replaced;
    const std::size_t bestFrames = newBest || !ghosts.best.exists() ? runFrames : ghosts.best.run.frames.size();
    platform::setChildText(screen, "best_txt", runTimeText(bestFrames));
    platform::setChildText(screen, "ghostLine_txt", newBest ? "new best: this run rides next" : "your best run still rides");

    // A short presentation: a time trial is ridden again and again.
    platform::Tweener& tweens = runtime_.tweener();
    static constexpr std::pair<const char*, double> kFades[] = {
        {"time_txt", 0.6}, {"bestDiff_txt", 0.8}, {"best_txt", 1.0}, {"ghostLine_txt", 1.1}};
    for (auto [name, at] : kFades)
        if (auto field = screen.childByName(name)) {
            field->setAlpha(0);
            tweens.tween(field, {.duration = 0.6, .delay = at, .alpha = 1});
        }
    if (auto more = scene.raceLayer->childByName("moreGames_btn")) tweens.tween(more, {.duration = 1, .alpha = 0});
    const std::pair<const char*, double> kButtons[] = {{"again_btn", 1.2}, {"continue_btn", 1.3}};
    for (auto [name, at] : kButtons) {
        auto button = screen.childByName(name);
        if (!button) continue;
        button->setAlpha(0);
        platform::TweenSpec fade{.duration = 0.6, .delay = at, .alpha = 1};
        if (std::string_view(name) == "continue_btn") fade.onComplete = [this] { activateTimeTrialResults(); };
        tweens.tween(button, std::move(fade));
    }
}

void Game::activateTimeTrialResults() {
    if (!resultsScreen) return;
    platform::Stage& stage = runtime_.stage();
    stage.setFocus(&stage);
    Panel& screen = resultsScreen;
    if (auto again = screen.clip->childByName("again_btn")) {
        again->setHandCursor(true);
        screen.handlers.add(again, platform::EventType::PointerDown, [this](platform::Event&) { rideAgain(); });
    }
    if (auto button = screen.clip->childByName("continue_btn")) {
        button->setHandCursor(true);
        screen.handlers.add(button, platform::EventType::PointerDown, [this](platform::Event&) { leaveResults(); });
    }
    // Space rides again, the screen's main action; enter goes on.
    screen.handlers.add(runtime_.stagePtr(), platform::EventType::KeyDown, [this](platform::Event& e) {
        if (e.keyCode == 32) rideAgain();
        else if (e.keyCode == 13) leaveResults();
    });
    resultsActive = true;
    offerFocus(screen.clip, {"again_btn", "continue_btn"}, [this] { leaveResults(); });
}

void Game::rideAgain() {
    if (!resultsActive || screenChange.running()) return;
    resultsActive = false;
    if (engineChannel) engineChannel->stop();
    if (musicChannel) musicChannel->stop();
    resultsScreen.handlers.clear();
    prefetchRaceArt();
    playEffect("WhooshSound");
    changeScreen(
        [this] {
            resultsScreen.close();
            teardownRace();
            loadTrackData();
            setupRace();
        },
        {});
}

}  // namespace game
