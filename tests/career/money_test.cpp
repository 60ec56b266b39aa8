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
        // The change is 64 bits wide, and a full purse plus the largest int is twice
        // 2,147,483,647, so addMoney has to clamp the sum before it narrows it back to an int.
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
    // A negative price is refused even though a purse of 0 is numerically larger, so it cannot
    // pass as affordable.
    EXPECT_FALSE(canAfford(0, -1));
}

TEST(Money, APrizeOnAFullPurseSaturatesAndLoadsBack) {
    test::SelectFixture f;
    auto& g = f.g();
    // The purse is 100 short of the limit and first place pays 600, so 500 of the prize must be
    // dropped rather than wrap the total.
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
    // Starts the game again, so the total below comes from the store and not from the object still
    // in memory; the game is fetched anew for that reason.
    f.start();
    EXPECT_EQ(f.g().progress.moneyTotal, kMoneyLimit) << "what the game saves it loads";
}

TEST(Money, ShownWithThousandsSeparators) {
    const struct {
        // The lowest 64-bit value has no positive counterpart in its type, so its digits cannot be
        // got by simply negating the amount.
        std::int64_t amount;
        const char* shown;
    } amounts[] = {{0, "0"},           {7, "7"},           {999, "999"},          {1000, "1,000"},
                   {12345, "12,345"},  {100000, "100,000"}, {1234567, "1,234,567"}, {-200, "-200"},
                   {-2500, "-2,500"},  {kMoneyLimit, "2,147,483,647"},
                   {std::numeric_limits<std::int64_t>::min(), "-9,223,372,036,854,775,808"}};
    for (const auto& a : amounts) EXPECT_EQ(game::moneyText(a.amount), a.shown) << a.amount;
    // The track table's amounts, decimal texts: grouped when plain digits, else as they stand.
    const struct {
        const char* text;
        const char* shown;
    } texts[] = {{"0", "0"}, {"500", "500"}, {"1800", "1,800"}, {"25000", "25,000"}, {"", ""}, {"max", "max"}, {"-5", "-5"}};
    for (const auto& t : texts) EXPECT_EQ(game::moneyText(std::string_view(t.text)), t.shown) << t.text;
}

TEST(Money, EveryMoneyDisplayOnTheMapAndItsPanelsIsGrouped) {
    test::SelectFixture f;
    // Set before the map is entered, since its money box is read right after entering; both text
    // fields have to agree.
    f.g().progress.moneyTotal = 123456;
    f.enter();
    EXPECT_EQ(f.text("moneyBox/txt"), "123,456");
    EXPECT_EQ(f.text("moneyBox/txt2"), "123,456");
    f.g().track.currentTrack = 6;  // locked, priced 2000
    f.g().openUnlockPanel();
    EXPECT_EQ(f.text("unlockPanel/yourMoney_txt"), "$ 123,456");
    EXPECT_EQ(f.text("unlockPanel/unlockPrice_txt"), "$ 2,000");
    f.g().closeUnlockPanel();
    f.g().openUpgradePanel();
    EXPECT_EQ(f.text("upgradePanel/userMoney"), "$ 123,456");
}
