// The records panel from the main menu: every achievement, earned or how far towards it; per
// track the best place, time, score and number of finishes; and the career score.

#include <string>

#include "career/achievements.h"
#include "platform/display/text_field.h"
#include "shell/game.h"
#include "tracks/track_table.h"

namespace game {

namespace {

// Fills the panel's named children from the career record once, when it opens; nothing here
// refreshes them while it is up. A set recordsPanel.clip means the panel is open, and both opening
// and closing test it first. The close button and the focus layer's back action both lead to
// closeRecordsPanel, which takes the panel down and then runs the callback given at opening.
constexpr double kPanelX = 20;
constexpr double kPanelY = 20;

// Child names count from 0: "ach" with 3 gives "ach3_txt", and "earned" with an empty suffix gives
// "earned3".
std::string numbered(const char* stem, std::size_t i, const char* suffix = "_txt") {
    return stem + std::to_string(i) + suffix;
}

}  // namespace

// Minutes are not split into hours: 125 gives "2:05" and 3600 gives "60:00". The kNoTime sentinel,
// anything above it and negative values give "-".
std::string recordTimeText(long seconds) {
    if (seconds < 0 || seconds >= kNoTime) return "-";
    const long s = seconds % 60;
    return std::to_string(seconds / 60) + (s < 10 ? ":0" : ":") + std::to_string(s);
}

void Game::openRecordsPanel(std::function<void()> afterClose) {
    // A second call while the panel is up does nothing, and its afterClose is dropped.
    if (recordsPanel.clip) return;
    RecordsPanelState& p = recordsPanel;
    p.clip = runtime_.clips().create("RecordsPanel");
    p.clip->setPosition(kPanelX, kPanelY);
    root->addChild(p.clip);
    p.afterClose = std::move(afterClose);
    platform::Clip& panel = *p.clip;

    const AchievementFacts facts{&career, nullptr, -1};
    for (std::size_t i = 0; i < kAchievementCount; ++i) {
        const auto a = static_cast<Achievement>(i);
        const AchievementInfo& info = achievementInfo(a);
        // info.flag is a pointer to a member, so the achievement table picks which bool of the
        // career is read.
        const bool earned = career.*info.flag;
        platform::setChildText(panel, numbered("ach", i), info.title);
        std::string state = "EARNED";
        // With a goal of 1 there is no partial count worth showing; other goals show progress over
        // goal, such as "3 / 5".
        if (!earned)
            state = info.goal == 1 ? "NOT YET" : std::to_string(achievementProgress(a, facts)) + " / " + std::to_string(info.goal);
        platform::setChildText(panel, numbered("state", i), state);
        if (const auto text = panel.child<platform::TextField>(numbered("state", i)))
            text->setColour(earned ? platform::Rgb{166, 245, 106} : platform::Rgb{185, 196, 214});
        if (const auto badge = panel.childByName(numbered("earned", i, ""))) badge->setVisible(earned);
        if (const auto badge = panel.childByName(numbered("open", i, ""))) badge->setVisible(!earned);
    }
    for (std::size_t t = 0; t < kTrackSlots; ++t) {
        const int place = career.track_userPositions[t];
        platform::setChildText(panel, numbered("track", t), "TRACK " + std::string(trackTable()[t].tN));
        // The place also decides whether the score below is shown, since a stored score of 0 is
        // the default and cannot tell an unfinished track apart.
        platform::setChildText(panel, numbered("place", t), place == kNeverFinished ? "-" : std::to_string(place));
        platform::setChildText(panel, numbered("time", t), recordTimeText(career.track_userTimes[t]));
        platform::setChildText(panel, numbered("score", t),
                               place == kNeverFinished ? "-" : std::to_string(career.track_userScores[t]));
        platform::setChildText(panel, numbered("runs", t), std::to_string(career.track_finishes[t]));
    }
    platform::setChildText(panel, "career_txt", std::to_string(career.totalScore));

    if (const auto close = panel.childByName("close_btn")) close->setHandCursor(true);
    p.handlers.add(panel.childByName("close_btn"), platform::EventType::PointerDown, [this](platform::Event&) { closeRecordsPanel(); });
    FocusLayer layer;
    layer.owner = p.clip;
    layer.order = {"close_btn"};
    layer.back = [this] { closeRecordsPanel(); };
    focus.push(std::move(layer));
}

void Game::closeRecordsPanel() {
    RecordsPanelState& p = recordsPanel;
    if (!p.clip) return;
    p.handlers.clear();
    p.clip->removeFromParent();
    p.clip.reset();
    playEffect("WhooshSound");
    letNoPressThrough();
    // The callback is moved to a local and the clip is already reset, so it may open the panel
    // again and store a new afterClose without disturbing the one running.
    if (auto after = std::move(p.afterClose)) after();
}

}  // namespace game
