// Money stays within what the store gives back: a prize on a full purse saturates, a loss never
// goes below zero, and whatever amount is saved loads again at the next start.

#include <gtest/gtest.h>

#include <limits>

#include "career/money.h"
#include "support/track_select_fixture.h"

using game::addMoney;
using game::canAfford;
using game::kMoneyLimit;

TEST(Money, MovesWithinZeroAndTheLimit) {
    const struct {
        int money;
        std::int64_t change;
        int after;
    } cases[] = {{200, 600, 800},
                 {200, -200, 0},
                 {100, -300, 0},
                 {kMoneyLimit - 100, 800, kMoneyLimit},
                 {kMoneyLimit, std::numeric_limits<int>::max(), kMoneyLimit},
                 {0, std::numeric_limits<int>::min(), 0}};
    for (const auto& c : cases) EXPECT_EQ(addMoney(c.money, c.change), c.after) << c.money << " " << c.change;
    EXPECT_TRUE(canAfford(200, 200));
    EXPECT_FALSE(canAfford(200, 201));
    EXPECT_TRUE(canAfford(0, 0));
    EXPECT_FALSE(canAfford(0, -1));
}

TEST(Money, APrizeOnAFullPurseSaturatesAndLoadsBack) {
    test::SelectFixture f;
    auto& g = f.g();
    g.progress.moneyTotal = kMoneyLimit - 100;
    g.track.currentTrack = 11;  // first prize "600"
    g.career.firstRaceHelpPending = false;
    g.loadTrackData();
    g.setupRace();
    g.countdownTimer.stop();
    g.startRace();
    g.race.racePosition = 1;
    g.rider.speed = 0.005;
    g.finishRace();
    f.step(3);
    ASSERT_EQ(g.race.racePhase, game::RacePhase::Results);
    EXPECT_EQ(g.progress.moneyTotal, kMoneyLimit);
    f.start();
    EXPECT_EQ(f.g().progress.moneyTotal, kMoneyLimit) << "what the game saves it loads";
}
