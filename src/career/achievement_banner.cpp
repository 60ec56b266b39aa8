// Achievements as the player meets them: earned from the race's counters while it runs and from
// its score and the career's bests at the results, each announced by a short banner line.

#include <algorithm>

#include "career/achievements.h"
#include "platform/display/text_field.h"
#include "shell/game.h"

namespace game {

std::string AchievementBanner::shown() const {
    const auto text = clip && showing ? clip->child<platform::TextField>("title_txt") : nullptr;
    return text ? text->text() : std::string();
}

void Game::earnRaceAchievements(long raceScore) {
    const auto earned = earnAchievements(career, &raceStats, raceScore);
    for (std::size_t i = 0; i < kAchievementCount; ++i)
        if (earned[i]) queueBanner(i);
}

void Game::recordFinishForAchievements(long raceScore) {
    keepRaceRecords(career, raceStats);
    const auto reached = countFinish(career, static_cast<std::size_t>(track.currentTrack - 1));
    for (std::size_t i = 0; i < kPassFinishes.size(); ++i)
        if (reached[i]) queueBanner(kAchievementCount + i);
    earnRaceAchievements(raceScore);
}

void Game::queueBanner(std::size_t line) {
    if (line < banner.lines.size() && !banner.lines[line].empty()) banner.waiting.push_back(line);
}

void Game::prepareAchievementBanner() {
    banner = AchievementBanner{};
    if (!scene.raceLayer) return;
    for (std::size_t i = 0; i < kAchievementCount; ++i) banner.lines.emplace_back(achievementInfo(static_cast<Achievement>(i)).title);
    for (std::size_t i = 0; i < kPassFinishes.size(); ++i) banner.lines.push_back(passLine(i));
    banner.waiting.reserve(banner.lines.size());
    banner.clip = runtime_.clips().create("AchievementBanner");
    banner.clip->setTakesInput(false);
    banner.clip->setChildrenTakeInput(false);
    banner.clip->setVisible(false);
    banner.clip->setPosition(AchievementBanner::kX, AchievementBanner::kRaceY);
    scene.raceLayer->addChild(banner.clip);
}

void Game::stepAchievementBanner() {
    AchievementBanner& b = banner;
    if (!b.clip) return;
    if (b.showing && ++b.age >= AchievementBanner::kBannerFrames) {
        b.showing = false;
        b.clip->setVisible(false);
    }
    if (!b.showing) {
        if (b.waiting.empty()) return;
        // Each line shows once a race at most: its text moves into the banner.
        platform::setChildText(*b.clip, "title_txt", std::move(b.lines[b.waiting.front()]));
        b.waiting.erase(b.waiting.begin());
        b.showing = true;
        b.age = 0;
        // Above whatever the HUD has put up since (the results screen, a message).
        if (scene.raceLayer) scene.raceLayer->addChild(b.clip);
        // Under the split time in a race; on the results, above their screen.
        b.clip->setY(resultsScreen.clip ? AchievementBanner::kY : AchievementBanner::kRaceY);
        b.clip->setVisible(true);
    }
    // A short grow on arrival, a fade over the last frames.
    const int left = AchievementBanner::kBannerFrames - b.age;
    b.clip->setScale(b.age < 5 ? 0.6 + 0.4 * (b.age + 1) / 5.0 : 1.0);
    b.clip->setAlpha(std::min(1.0, static_cast<double>(left) / AchievementBanner::kFadeFrames));
}

}  // namespace game
