// Feedback a player expects in a race: overtake points popping up under the position box, a crash
// that shakes the bike layer red, the race time beside the position, and the clock of the last 30
// seconds, red in the last 10.

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/display/text_field.h"
#include "shell/game.h"

namespace game {

namespace {

constexpr platform::Rgb kClockWhite{255, 255, 255};
constexpr platform::Rgb kClockRed{255, 72, 60};
constexpr platform::Rgb kCrashRed{255, 40, 30};

std::string popupText(int points, int combo) {
    std::string text = "+" + std::to_string(points);
    return combo > 1 ? "COMBO x" + std::to_string(combo) + " " + text : text;
}

}  // namespace

void Game::prepareFeedback() {
    // Every popup the race can show at once, made now and kept in raceLayer, hidden while unused:
    // a race frame allocates nothing.
    feedback = RaceFeedback{};
    feedback.popups.reserve(RaceFeedback::kMaxPopups + 1);
    feedback.sparePopups.reserve(RaceFeedback::kMaxPopups + 1);
    if (!scene.raceLayer) return;
    for (int i = 0; i < RaceFeedback::kMaxPopups + 1; ++i) {
        auto clip = runtime_.clips().create("ScorePopup");
        clip->setTakesInput(false);
        clip->setChildrenTakeInput(false);
        clip->setVisible(false);
        scene.raceLayer->addChild(clip);
        feedback.sparePopups.push_back(std::move(clip));
    }
}

void Game::retireOldestPopup() {
    auto& f = feedback;
    f.popups.back().clip->setVisible(false);
    f.sparePopups.push_back(std::move(f.popups.back().clip));
    f.popups.pop_back();
}

void Game::showScorePopup(int points, int combo) {
    auto& f = feedback;
    if (f.sparePopups.empty()) retireOldestPopup();
    if (f.sparePopups.empty()) return;  // no popups in this scene
    std::shared_ptr<platform::Clip> clip = std::move(f.sparePopups.back());
    f.sparePopups.pop_back();
    platform::setChildText(*clip, "points_txt", popupText(points, combo));
    clip->setVisible(true);
    f.popups.insert(f.popups.begin(), {std::move(clip), 0});
    while (f.popups.size() > static_cast<std::size_t>(RaceFeedback::kMaxPopups)) retireOldestPopup();
    layoutScorePopups();
}

void Game::layoutScorePopups() {
    for (std::size_t i = 0; i < feedback.popups.size(); ++i) {
        const RaceFeedback::Popup& p = feedback.popups[i];
        const int left = RaceFeedback::kPopupFrames - p.age;
        // A short pop on arrival, a slow drift upwards, a fade over the last frames.
        const double pop = p.age < 4 ? 0.7 + 0.3 * (p.age + 1) / 4.0 : 1.0;
        p.clip->setScale(pop);
        p.clip->setPosition(RaceFeedback::kPopupX,
                            RaceFeedback::kPopupTop + static_cast<double>(i) * RaceFeedback::kPopupSpacing - p.age * 0.3);
        p.clip->setAlpha(std::min(1.0, static_cast<double>(left) / RaceFeedback::kPopupFadeFrames));
    }
}

void Game::startCrashFlash() { feedback.crashFramesLeft = RaceFeedback::kCrashFrames; }

void Game::stepFeedback() {
    auto& f = feedback;
    // Popups age by a frame; those that have shown their second go.
    for (auto& p : f.popups) ++p.age;
    while (!f.popups.empty() && f.popups.back().age >= RaceFeedback::kPopupFrames) retireOldestPopup();
    layoutScorePopups();

    // The crash: the bike layer shakes from side to side and glows red, both dying away.
    if (scene.bikeLayer) {
        if (f.crashFramesLeft > 0) {
            --f.crashFramesLeft;
            const double strength = static_cast<double>(f.crashFramesLeft) / RaceFeedback::kCrashFrames;
            scene.bikeLayer->setX((f.crashFramesLeft % 2 == 0 ? 1 : -1) * RaceFeedback::kCrashShake * strength);
            scene.bikeLayer->setTint(kCrashRed, RaceFeedback::kCrashTint * strength);
        } else if (scene.bikeLayer->x() != 0 || !scene.bikeLayer->colorEffect().isIdentity()) {
            scene.bikeLayer->setX(0);
            scene.bikeLayer->setColorEffect({});
        }
    }

    // The race time, counting up beside the position from the start to the end.
    if (const auto time = scene.raceLayer ? scene.raceLayer->child<platform::TextField>("raceTime_txt") : nullptr) {
        const std::string shown = clockText(std::lround(std::floor(track.elapsedSeconds)));
        if (time->text() != shown) time->setText(shown);
    }

    // The clock of the last seconds, while the race is on.
    const auto clock = scene.raceLayer ? scene.raceLayer->childByName("clock_mc") : nullptr;
    if (!clock) return;
    const double left = track.timeLimit - track.elapsedSeconds;
    const bool shown = race.racePhase == RacePhase::Race && left <= RaceFeedback::kClockFrom && left >= 0;
    clock->setVisible(shown);
    if (!shown) return;
    if (const auto text = clock->child<platform::TextField>("time_txt")) {
        // The clock never shows more than its 30 seconds.
        const std::string shown = clockText(std::clamp(std::lround(left), 0L, 30L));
        if (text->text() != shown) text->setText(shown);
        text->setColour(left <= RaceFeedback::kClockRedFrom ? kClockRed : kClockWhite);
    }
}

std::string clockText(long seconds) {
    seconds = std::max(seconds, 0L);
    const long minutes = seconds / 60, rest = seconds % 60;
    return std::to_string(minutes) + ':' + static_cast<char>('0' + rest / 10) + static_cast<char>('0' + rest % 10);
}

std::vector<std::string> Game::scorePopupTexts() const {
    std::vector<std::string> texts;
    for (const auto& p : feedback.popups)
        if (const auto text = p.clip->child<platform::TextField>("points_txt")) texts.push_back(text->text());
    return texts;
}

}  // namespace game
