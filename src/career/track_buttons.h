#pragma once

#include <array>
#include <string_view>

namespace game {

// One of the fifteen track buttons of the selection screen, by slot (index slot - 1): where it
// waits above the screen before the entry, where the entry puts it (the rest place a hover lifts
// it from) and when its entry move starts, in seconds, for the full and the quick entry.
struct TrackButton {
    std::string_view name;
    double startY;
    double restX, restY;
    double delayFull, delayQuick;
};

inline constexpr std::array<TrackButton, 15> kTrackButtons = {{
    {"desert1_btn", -104, 204, 88, 0.3, 0.06},
    {"desert2_btn", -118, 158, 122, 0.6, 0.12},
    {"desert3_btn", -100, 86, 192, 1.0, 0.2},
    {"ufos1_btn", -162, 304, 80, 0.4, 0.08},
    {"ufos2_btn", -120, 22, 214, 1.3, 0.26},
    {"kubbe1_btn", -128, 410, 160, 0.5, 0.1},
    {"kubbe2_btn", -92, 192, 180, 0.7, 0.14},
    {"missile_btn", -96, 302, 180, 0.8, 0.16},
    {"kemer_btn", -200, 368, 216, 0.9, 0.18},
    {"city1_btn", -126, 238, 224, 1.1, 0.22},
    {"city2_btn", -108, 288, 270, 1.2, 0.24},
    {"city3_btn", -128, 126, 244, 1.4, 0.28},
    {"city4_btn", -102, 202, 316, 1.5, 0.3},
    {"ada1_btn", -80, 486, 318, 1.6, 0.32},
    {"ada2_btn", -78, 432, 356, 1.7, 0.34},
}};

// How far a hover lifts a track button above its rest y, in stage pixels.
inline constexpr double kHoverLift = 20;

// The four side buttons of the selection screen.
inline constexpr std::array<std::string_view, 4> kSideButtons = {"rivals_btn", "upgrades_btn", "moreGames_btn",
                                                                 "menu_btn"};

}  // namespace game
