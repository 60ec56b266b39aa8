// The achievements: which stored flag each is, what earns it, how far the player is towards it,
// and the per-track finish counts behind the pass flags.

#include "career/achievements.h"

#include <algorithm>

namespace game {

namespace {

// Turns career records and race counters into stored achievement flags. Progress is worked out
// afresh on each call: one function measures an amount, another caps it at the row's goal, and the
// earning pass sets the flag once the two are equal. Finishes of a track take a separate path,
// with a stored count and three thresholds. Rows must stay in the order of the Achievement enum,
// because its value is the index here and in the returned bits.
constexpr std::array<AchievementInfo, kAchievementCount> kAchievements = {{
    {"TOP SPEED REACHED", &CareerRecord::achievement_250_reached, 1},
    {"5 S AT TOP SPEED", &CareerRecord::achievement_250_5_seconds, 5},
    {"10 S AT TOP SPEED", &CareerRecord::achievement_250_10_seconds, 10},
    {"20 S AT TOP SPEED", &CareerRecord::achievement_250_20_seconds, 20},
    {"15000 POINTS IN A RACE", &CareerRecord::achievement_achieved_x_points, kScoreAchievementPoints},
    {"30000 POINTS IN A RACE", &CareerRecord::achievement_achieved_2x_points, 2 * kScoreAchievementPoints},
    {"5 OVERTAKES IN A RACE", &CareerRecord::achievement_overtakings_5, 5},
    {"10 OVERTAKES IN A RACE", &CareerRecord::achievement_overtakings_10, 10},
    {"15 OVERTAKES IN A RACE", &CareerRecord::achievement_overtakings_15, 15},
    {"EVERY TRACK FINISHED", &CareerRecord::achievement_allTracksCompleted, kTrackSlots},
    {"EVERY TRACK WON", &CareerRecord::achievement_allTracksCompleted_firstPosition, kTrackSlots},
    {"EVERY TRACK WITHOUT A CRASH", &CareerRecord::achievement_allTracksCompleted_noCrash, kTrackSlots},
}};

long tracksWhere(const CareerRecord& c, bool (*test)(const CareerRecord&, std::size_t)) {
    long n = 0;
    for (std::size_t t = 0; t < kTrackSlots; ++t) n += test(c, t) ? 1 : 0;
    return n;
}

// The measure each achievement counts, before capping at its goal.
long measure(Achievement a, const AchievementFacts& f) {
    const CareerRecord& c = *f.career;
    // Stands in when there is no race, so the cases below can read r without testing for null.
    const RaceStats empty{};
    const RaceStats& r = f.race ? *f.race : empty;
    // Taking the larger of record and current race lets a flag be earned mid-race, before
    // keepRaceRecords has run: a record of 7 and a race at 12 measure 12.
    const long longestRun = std::max<long>(c.record_longestTopSpeedRun, r.longestTopSpeedRun);
    const long overtakes = std::max<long>(c.record_mostOvertakes, r.overtakes);
    const long bestScore = std::max(*std::max_element(c.track_userScores.begin(), c.track_userScores.end()), f.raceScore);
    switch (a) {
        case Achievement::TopSpeedReached: return r.topSpeedReached || longestRun > 0 ? 1 : 0;
        case Achievement::TopSpeed5Seconds:
        case Achievement::TopSpeed10Seconds:
        case Achievement::TopSpeed20Seconds: return longestRun;
        case Achievement::Points:
        case Achievement::DoublePoints: return bestScore;
        case Achievement::Overtakes5:
        case Achievement::Overtakes10:
        case Achievement::Overtakes15: return overtakes;
        case Achievement::AllTracksFinished:
            return tracksWhere(c, [](const CareerRecord& k, std::size_t t) { return k.track_userPositions[t] != kNeverFinished; });
        case Achievement::AllTracksWon:
            return tracksWhere(c, [](const CareerRecord& k, std::size_t t) { return k.track_userPositions[t] == 1; });
        case Achievement::AllTracksWithoutCrash:
            return tracksWhere(c, [](const CareerRecord& k, std::size_t t) { return k.track_crashes[t]; });
    }
    return 0;
}

}  // namespace

const AchievementInfo& achievementInfo(Achievement a) { return kAchievements[static_cast<std::size_t>(a)]; }

// With 12 overtakes the three overtake achievements give 5, 10 and 12, so only the last is still
// short of its goal of 15.
long achievementProgress(Achievement a, const AchievementFacts& facts) {
    return std::min(measure(a, facts), achievementInfo(a).goal);
}

std::bitset<kAchievementCount> earnAchievements(CareerRecord& career, const RaceStats* race, long raceScore) {
    std::bitset<kAchievementCount> earned;
    const AchievementFacts facts{&career, race, raceScore};
    for (std::size_t i = 0; i < kAchievementCount; ++i) {
        const auto a = static_cast<Achievement>(i);
        // A reference into the caller's record, so setting it below changes the career itself.
        bool& flag = career.*achievementInfo(a).flag;
        // A flag already set is skipped, which keeps it out of the returned bits and stops its
        // banner from being queued again. One call can earn several: a run of 10 sets the 5 and 10
        // goals together.
        if (flag || achievementProgress(a, facts) < achievementInfo(a).goal) continue;
        flag = true;
        earned.set(i);
    }
    return earned;
}

void keepRaceRecords(CareerRecord& career, const RaceStats& race) {
    career.record_mostOvertakes = std::max(career.record_mostOvertakes, race.overtakes);
    career.record_longestTopSpeedRun = std::max(career.record_longestTopSpeedRun, race.longestTopSpeedRun);
}

std::bitset<kPassFinishes.size()> countFinish(CareerRecord& career, std::size_t slot0) {
    std::bitset<kPassFinishes.size()> reached;
    // Also catches a track number of 0, whose slot of -1 wraps to a huge unsigned value.
    if (slot0 >= kTrackSlots) return reached;
    int& finishes = career.track_finishes[slot0];
    // The cap keeps the count from overflowing and lies far above the highest threshold.
    finishes = std::min(finishes + 1, 1'000'000);
    // Same order as kPassFinishes, since one index serves both.
    std::array<bool, kTrackSlots>* const flags[] = {&career.track_10passes, &career.track_20passes, &career.track_30passes};
    for (std::size_t i = 0; i < kPassFinishes.size(); ++i) {
        bool& flag = (*flags[i])[slot0];
        // Testing for at least the threshold, not equality, lets a count already past it still set
        // a missing flag.
        if (flag || finishes < kPassFinishes[i]) continue;
        flag = true;
        reached.set(i);
    }
    return reached;
}

std::string passLine(std::size_t i) { return std::to_string(kPassFinishes.at(i)) + " FINISHES OF THIS TRACK"; }

}  // namespace game
