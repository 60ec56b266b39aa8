// A finished race turned into career progress: the bet decided at the finish line, then at a
// standstill the prize, the bet money, the score, the per-track bests, the save and the results
// screen with its timed presentation.

#include <cmath>
#include <string>

#include "career/money.h"
#include "career/rival_roster.h"
#include "platform/display/text_field.h"
#include "shell/game.h"
#include "tracks/track_table.h"

namespace game {

// Settles a race in stages that share the bet, career, progress and resultsScreen. At the line the
// bet is only marked as won; showResults later turns that mark into money, adds the prize, updates
// the track's bests and saves. presentResults then fades the texts and buttons in, and the end of
// the continue button's fade calls activateResultsScreen, which starts input. Every way on to
// track select from there goes through leaveResults, which resultsActive lets run once.
void Game::checkBetAtFinish() {
    if (bet.betRival.empty() || !scene.challenger) return;
    // The rider's tile is scaled by ten to compare with the challenger's, which is used as it is.
    // A rider at 12.34 gives strip 123 and a challenger at 123.9 also gives 123, so that bet is
    // not won.
    const long riderStrip = static_cast<long>(std::floor(rider.currentTile * 10));
    const long challengerStrip = static_cast<long>(std::floor(scene.challenger->currentTile));
    if (riderStrip <= challengerStrip) return;  // a tie loses
    bet.betWon = true;
    // A name that is not in the roster still wins the bet; it just marks no rival as beaten.
    if (const auto index = rosterIndex(bet.betRival)) progress.beatenRivals[*index] = true;
}

void Game::putUpResultsScreen(std::string_view className) {
    race.racePhase = RacePhase::Results;
    platform::setChildText(*scene.raceLayer, "speed_txt", "0");
    switchEngineLoop("EngineIdleSound");
    resultsScreen.clip = runtime_.clips().create(std::string(className));
    scene.raceLayer->addChild(resultsScreen.clip);
    resultsScreen.clip->setPosition(135, 90);
    guardedAdCall("hide keyboard and show a half-page advert", [this] {
        ads_.hideKeyboard();
        ads_.showHalfPageAd();
    });
}

void Game::showResults() {
    // A time trial leaves here, so none of the prize, bet and score steps below run for it.
    if (track.timeTrial) return showTimeTrialResults();
    putUpResultsScreen("ResultsScreen");

    // Place and prize.
    const TrackRow& row = trackTable()[static_cast<std::size_t>(track.currentTrack - 1)];
    const int place = race.racePosition;
    static constexpr const char* kSuffix[] = {"st!", "nd!", "rd!"};
    const std::string_view prizes[] = {row.first, row.second, row.third};
    // The range test keeps the index inside the three prizes; fourth place and below get "0".
    const std::string prizeText = place >= 1 && place <= 3 ? std::string(prizes[place - 1]) : "0";
    platform::setChildText(*resultsScreen.clip, "position_txt", std::to_string(place));
    platform::setChildText(*resultsScreen.clip, "positionSuffix", place >= 1 && place <= 3 ? kSuffix[place - 1] : "th!");
    platform::setChildText(*resultsScreen.clip, "prizeMoney", moneyText(prizeText));
    // The fraction is cut off, and this whole number is also what the best time is compared with:
    // 83.9 counts as 83, so a later 83.2 does not replace it.
    const long seconds = static_cast<long>(track.elapsedSeconds);
    platform::setChildText(*resultsScreen.clip, "raceTime", std::to_string(seconds) + " seconds");
    // Against the track's best run, when there was one to race.
    if (const auto diff = resultsScreen.clip->child<platform::TextField>("bestDiff_txt")) {
        diff->setText(splits.finishSeconds ? splitText(*splits.finishSeconds) + " vs best" : "");
        if (splits.finishSeconds) diff->setColour(splitColour(*splits.finishSeconds));
    }

    // The bet is paid or taken only here.
    int betResult = 0;
    // betWon is tested first because the rival's name stays set after a win. A name without the
    // mark means a lost bet, ties included.
    if (bet.betWon) {
        platform::setChildText(*resultsScreen.clip, "betLine1", "you won the bet");
        platform::setChildText(*resultsScreen.clip, "betLine2", "and won");
        platform::setChildText(*resultsScreen.clip, "betMoney", "$ " + moneyText(bet.betAmount));
        betResult = bet.betAmount;
    } else if (!bet.betRival.empty()) {
        platform::setChildText(*resultsScreen.clip, "betLine1", "you lost the bet");
        platform::setChildText(*resultsScreen.clip, "betLine2", "and lost");
        platform::setChildText(*resultsScreen.clip, "betMoney", "$ " + moneyText(bet.betAmount));
        betResult = -bet.betAmount;
    } else {
        platform::setChildText(*resultsScreen.clip, "betLine1", "no bets");
        platform::setChildText(*resultsScreen.clip, "betLine2", "for this race");
        platform::setChildText(*resultsScreen.clip, "betMoney", "");
    }
    // Can be negative: no prize and a lost bet of 300 give -300, and the screen shows that in
    // full. With 200 in hand, addMoney then stops at 0.
    const int earned = wholeNumber(prizeText) + betResult;
    platform::setChildText(*resultsScreen.clip, "totalEarned", moneyText(earned));
    progress.moneyTotal = addMoney(progress.moneyTotal, earned);

    // Score and per-track bests.
    const long timeBonus = static_cast<long>((track.timeLimit - track.elapsedSeconds) * 100);
    const long score = raceStats.overtakeScore + raceStats.topSpeedScore + timeBonus;
    platform::setChildText(*resultsScreen.clip, "scoreOvertakes", std::to_string(raceStats.overtakeScore));
    platform::setChildText(*resultsScreen.clip, "scoreTopSpeed", std::to_string(raceStats.topSpeedScore));
    platform::setChildText(*resultsScreen.clip, "scoreTimeBonus", std::to_string(timeBonus));
    platform::setChildText(*resultsScreen.clip, "scoreTotal", std::to_string(score));
    const auto t = static_cast<std::size_t>(track.currentTrack - 1);
    if (score > career.track_userScores[t]) {
        // Adding only the improvement keeps totalScore equal to the sum of the track scores: a
        // best of 4000 beaten by 4600 adds 600.
        career.totalScore += score - career.track_userScores[t];
        career.track_userScores[t] = score;
    }
    // The defaults kNeverFinished and kNoTime are high, so a first finish beats them without a
    // special case.
    if (place < career.track_userPositions[t]) career.track_userPositions[t] = place;
    if (seconds < career.track_userTimes[t]) career.track_userTimes[t] = seconds;
    // These flags are only ever switched on here, so a later race with a crash or penalty does not
    // take them away.
    if (raceStats.crashes == 0) career.track_crashes[t] = true;
    if (raceStats.penalties == 0) career.track_penalties[t] = true;
    lastRaceScore = score;
    recordFinishForAchievements(score);
    keepGhostAtFinish();

    // Comes after the changes to money, bests and achievements so that one save covers them, and
    // does not wait for the fades.
    saveCareer();
    presentResults();
}

void Game::presentResults() {
    platform::Tweener& tweens = runtime_.tweener();
    // Both lead to the more-games page: shown only where there is one.
    for (const char* name : {"promo_btn", "moreGames2_btn"}) offerButton(resultsScreen.clip->childByName(name), hasMoreGames());
    if (auto more = scene.raceLayer->childByName("moreGames_btn")) tweens.tween(more, {.duration = 1, .alpha = 0});

    static constexpr std::pair<const char*, double> kFades[] = {
        {"position_txt", 2.5}, {"positionSuffix", 2.6}, {"prizeMoney", 2.7}, {"raceTime", 2.8},
        {"betLine1", 2.9},     {"betLine2", 3.0},       {"betMoney", 3.1},   {"totalEarned", 3.2},
        // The race's score, under the buttons, as they come in.
        {"scoreOvertakes", 3.6}, {"scoreTopSpeed", 3.7}, {"scoreTimeBonus", 3.8}, {"scoreTotal", 3.9}};
    for (auto [name, at] : kFades) {
        if (auto field = resultsScreen.clip->childByName(name)) {
            // Hidden at once, because the tween does nothing visible until its delay is over;
            // position_txt starts at 2.5 s and is full at 3.5 s.
            field->setAlpha(0);
            tweens.tween(field, {.duration = 1, .delay = at, .alpha = 1});
        }
    }
    if (auto promo = resultsScreen.clip->childByName("promo_btn")) {
        promo->setAlpha(0);
        promo->setY(700);
        // Made opaque in one step at 3.3 s while still down at y 700, then slid up to 255 from 3.4
        // s.
        tweens.tween(promo, {.duration = 0, .delay = 3.3, .alpha = 1});
        tweens.tween(promo, {.duration = 1, .delay = 3.4, .ease = platform::Ease::ExpoOut, .y = 255});
    }
    const struct {
        const char* name;
        double x, y, fadeAt;
    } kButtons[] = {{"moreGames2_btn", -5, 281, 3.6}, {"continue_btn", 262, 281, 3.7}};
    for (const auto& b : kButtons) {
        auto button = resultsScreen.clip->childByName(b.name);
        if (!button) continue;
        button->setAlpha(0);
        // Parked away from its place until 3.5 s, then moved there in one step while still
        // transparent, just before its fade begins.
        button->setPosition(1000, 1000);
        tweens.tween(button, {.duration = 0, .delay = 3.5, .x = b.x, .y = b.y});
        platform::TweenSpec fade{.duration = 1, .delay = b.fadeAt, .alpha = 1};
        // Input starts when this fade ends, about 4.7 s in. A screen without a continue_btn child
        // would not be activated from here.
        if (std::string_view(b.name) == "continue_btn") fade.onComplete = [this] { activateResultsScreen(); };
        tweens.tween(button, std::move(fade));
    }
}

void Game::activateResultsScreen() {
    // Called from a tween some seconds after the screen went up, so it first makes sure there
    // still is one.
    if (!resultsScreen) return;
    platform::Stage& stage = runtime_.stage();
    stage.setFocus(&stage);
    Panel& screen = resultsScreen;
    // Only visible buttons get a handler, so presentResults has to settle which of them are
    // offered before this runs.
    for (const char* name : {"promo_btn", "moreGames2_btn"})
        if (auto button = screen.clip->childByName(name); button && button->visible()) {
            button->setHandCursor(true);
            screen.handlers.add(button, platform::EventType::PointerDown, [this](platform::Event&) { openMoreGames(); });
        }
    if (auto button = screen.clip->childByName("continue_btn")) {
        button->setHandCursor(true);
        screen.handlers.add(button, platform::EventType::PointerDown, [this](platform::Event&) { leaveResults(); });
    }
    // This listener sits on the stage, which outlives the results clip, so leaveResults has to
    // clear the handlers.
    screen.handlers.add(runtime_.stagePtr(), platform::EventType::KeyDown, [this](platform::Event& e) {
        if (e.keyCode == 32) leaveResults();
        else if (e.keyCode == 13 && hasMoreGames()) openMoreGames();
    });
    // Until this is set, leaveResults returns without doing anything.
    resultsActive = true;
    offerFocus(screen.clip, {"continue_btn", "moreGames2_btn", "promo_btn"}, [this] { leaveResults(); });
}

void Game::leaveResults() {
    // The button, the key and the focus layer's back action can all arrive here; the first one
    // clears the flag, so a second cannot start another screen change.
    if (!resultsActive) return;
    resultsActive = false;
    if (engineChannel) engineChannel->stop();
    if (musicChannel) musicChannel->stop();
    resultsScreen.handlers.clear();
    changeScreen([this] { swapRaceForTrackSelect(); }, [this] { enterTrackSelectQuick(); });
}

}  // namespace game
