#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/clip.h"
#include "platform/display/listener_group.h"

namespace game {

// The records panel over the main menu while it is up, and what runs once it has closed.
struct RecordsPanelState {
    std::shared_ptr<platform::Clip> clip;
    platform::ListenerGroup handlers;
    std::function<void()> afterClose;
};

// The achievement banner of a race and its results: one line at a time, each for
// kBannerFrames (30 a second), the others waiting in turn. Every line a race can show is made at
// race setup and handed to the banner's text when shown (each shows once a race at most), so
// earning an achievement mid-race allocates nothing.
struct AchievementBanner {
    static constexpr int kBannerFrames = 75;
    static constexpr int kFadeFrames = 8;
    static constexpr double kX = 320;
    static constexpr double kY = 64;       // on the results: under the progress bar, above their screen
    static constexpr double kRaceY = 112;  // in a race: under the split time
    std::shared_ptr<platform::Clip> clip;  // an AchievementBanner in raceLayer, hidden while idle
    std::vector<std::string> lines;        // the achievements' titles, then the finish counts' lines
    std::vector<std::size_t> waiting;      // indices into `lines` still to show, oldest first
    bool showing = false;                  // a line is up
    int age = 0;                           // frames the shown line has been up
    // The line up now, "" when none.
    std::string shown() const;
};

// The records screen's text of a best time: "m:ss", or "-" for none.
std::string recordTimeText(long seconds);

}  // namespace game
