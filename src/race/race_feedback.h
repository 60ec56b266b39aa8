#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/display/clip.h"

namespace game {

// What the HUD and the bike show of the player's own doing, beyond the race's numbers: a popup
// for each overtake's points, a short red flash and shake of the bike layer at a crash, and the
// clock of the last seconds. Counted in frames (30 a second), like the race.
struct RaceFeedback {
    static constexpr int kPopupFrames = 30;  // a popup shows for about a second
    static constexpr int kPopupFadeFrames = 8;
    static constexpr int kMaxPopups = 3;     // older ones go when a fourth comes
    static constexpr double kPopupX = 560;   // under the position box, clear of the road ahead
    static constexpr double kPopupTop = 84;
    static constexpr double kPopupSpacing = 30;
    static constexpr int kCrashFrames = 12;
    static constexpr double kCrashShake = 6;      // stage pixels, at the first frame
    static constexpr double kCrashTint = 0.6;     // red, at the first frame
    static constexpr double kClockFrom = 30;      // seconds left when the clock appears
    static constexpr double kClockRedFrom = 10;   // ... and when it turns red

    struct Popup {
        std::shared_ptr<platform::Clip> clip;  // a ScorePopup in raceLayer
        int age = 0;                           // frames shown
    };
    std::vector<Popup> popups;  // newest first, shown
    std::vector<std::shared_ptr<platform::Clip>> sparePopups;  // in raceLayer too, hidden
    int crashFramesLeft = 0;
};

// Whole seconds as a clock shows them, "m:ss" (0 -> "0:00", 74 -> "1:14", 600 -> "10:00"); a
// negative time shows as "0:00".
std::string clockText(long seconds);

}  // namespace game
