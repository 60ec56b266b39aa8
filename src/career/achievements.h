#pragma once

#include <array>
#include <bitset>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "career/career_state.h"
#include "race/race_state.h"

namespace game {

// Points a race must score for the first score achievement (twice that for the second). Most of
// a score is the time bonus, 100 a second left of the limit: the autopilot finishing the first
// track last in 97 s scores about 25000, so any sound finish of an early track reaches it, while
// the double asks for a fast run with long overtake combos and seconds at top speed (the best
// races of the early tracks score 30000 to 35000).
inline constexpr long kScoreAchievementPoints = 15000;
// Finishes of one track that each pass flag asks for: track_10passes, track_20passes, track_30passes.
inline constexpr std::array<int, 3> kPassFinishes = {10, 20, 30};

// The twelve stored achievements, in the store's order.
enum class Achievement : std::size_t {
    TopSpeedReached,
    TopSpeed5Seconds,
    TopSpeed10Seconds,
    TopSpeed20Seconds,
    Points,
    DoublePoints,
    Overtakes5,
    Overtakes10,
    Overtakes15,
    AllTracksFinished,
    AllTracksWon,
    AllTracksWithoutCrash,
};
inline constexpr std::size_t kAchievementCount = 12;

// What an achievement is called on the banner and the records screen, and its stored flag.
struct AchievementInfo {
    const char* title;   // the banner's and the records screen's line
    bool CareerRecord::*flag;
    long goal;           // the amount `achievementProgress` counts towards (1 for a yes/no one)
};
const AchievementInfo& achievementInfo(Achievement a);

// Everything the earned tests read: the career as it stands and, when a race is being scored,
// that race's counters and score.
struct AchievementFacts {
    const CareerRecord* career = nullptr;
    const RaceStats* race = nullptr;  // null: no race (the records screen's view)
    long raceScore = -1;              // -1 until the race is scored at its results
};

// How far towards `a` the player is, in the units of its goal: the best of the career's records
// and the race in `facts`, capped at the goal.
long achievementProgress(Achievement a, const AchievementFacts& facts);

// Sets every flag the facts now earn and returns those newly set (by index). A set flag is never
// cleared. Allocates nothing: it runs inside race frames.
std::bitset<kAchievementCount> earnAchievements(CareerRecord& career, const RaceStats* race, long raceScore);

// The career's records that the per-race achievements are counted from, kept at each finish:
// the most overtakes and the longest top-speed run of any finished race.
void keepRaceRecords(CareerRecord& career, const RaceStats& race);

// One more finish of track `slot0` (slot - 1); the pass flags it now reaches are set and returned
// (by index into kPassFinishes).
std::bitset<kPassFinishes.size()> countFinish(CareerRecord& career, std::size_t slot0);
// The banner line of reaching kPassFinishes[i]: "10 FINISHES OF THIS TRACK".
std::string passLine(std::size_t i);

}  // namespace game
