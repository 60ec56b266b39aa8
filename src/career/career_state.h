#pragma once

#include <array>
#include <string>

namespace game {

inline constexpr std::size_t kTrackSlots = 15;
// The save store's name in the save folder.
inline constexpr const char* kSaveStoreName = "motorCycle_userData";
inline constexpr std::size_t kNamedRivals = 10;

// Sentinels of the per-track bests.
inline constexpr int kNeverFinished = 99;          // best place
inline constexpr long kNoTime = 91919191;          // best time, seconds
inline constexpr int kFullyUpgraded = 999;          // upgrade price

// Per-track bests and the career score. Made fresh at every start-up, just before the save is
// loaded, so its defaults are what a first start sees. Arrays are indexed by track slot - 1.
struct CareerRecord {
    std::array<int, kTrackSlots> track_userPositions = filled<int>(kNeverFinished);
    std::array<long, kTrackSlots> track_userTimes = filled<long>(kNoTime);
    std::array<long, kTrackSlots> track_userScores{};
    std::array<bool, kTrackSlots> track_crashes{};     // finished once without a collision
    std::array<bool, kTrackSlots> track_penalties{};   // finished once without taking the reset
    std::array<bool, kTrackSlots> track_10passes{};
    std::array<bool, kTrackSlots> track_20passes{};
    std::array<bool, kTrackSlots> track_30passes{};
    long totalScore = 0;                                // sum of track_userScores
    std::array<int, kTrackSlots> track_finishes{};      // finished races per track (the pass flags count them)
    int record_mostOvertakes = 0;                       // most overtakes in one finished race
    int record_longestTopSpeedRun = 0;                  // longest run at top speed in one finished race, s

    bool achievement_250_reached = false;
    bool achievement_250_5_seconds = false;
    bool achievement_250_10_seconds = false;
    bool achievement_250_20_seconds = false;
    bool achievement_achieved_x_points = false;
    bool achievement_achieved_2x_points = false;
    bool achievement_overtakings_5 = false;
    bool achievement_overtakings_10 = false;
    bool achievement_overtakings_15 = false;
    bool achievement_allTracksCompleted = false;
    bool achievement_allTracksCompleted_firstPosition = false;
    bool achievement_allTracksCompleted_noCrash = false;

    bool firstRaceHelpPending = true;  // not saved: true after every start-up

    template <class T>
    static constexpr std::array<T, kTrackSlots> filled(T value) {
        std::array<T, kTrackSlots> a{};
        a.fill(value);
        return a;
    }
};

// Money, what it bought, and the rivals met and beaten (roster indices). Saved with the career.
struct CareerProgress {
    int moneyTotal = 200;
    // Slots 11 and 13, the two tracks priced "0", are open from the start.
    std::array<bool, kTrackSlots> unlockedTracks = {false, false, false, false, false, false, false, false,
                                                    false, false, true,  false, true,  false, false};
    std::array<bool, kNamedRivals> unlockedRivals{};
    std::array<bool, kNamedRivals> beatenRivals{};
    // Price of the next purchase of each upgrade; kFullyUpgraded once all are bought.
    int money_upSpeed = 600;
    int money_upNitro = 600;
    int money_upAcc = 600;
    int money_upHandling = 600;
};

// The two volume levels (0..1) as the sliders set them; saved with the career.
struct VolumeLevels {
    double globalSoundLevel = 1;
    double globalMusicLevel = 1;
};

// The bet of the race about to be run or running; not saved.
struct BetState {
    std::string betRival;  // "" = no bet
    int betAmount = 0;
    bool betWon = false;
};

}  // namespace game
