#include <gtest/gtest.h>

#include "race/autopilot.h"
#include "support/race_fixture.h"
#include "support/track_select_fixture.h"

using test::RaceFixture;

namespace {

struct Piloted : RaceFixture {
    game::Autopilot pilot{*game};
    explicit Piloted(std::vector<int> codes) : RaceFixture(11, std::move(codes)) { start(); }
    void drive() { pilot.drive(stage()); }
};

std::vector<int> track(int curveCode) {
    std::vector<int> codes(80, curveCode);
    codes[0] = 5500;
    codes[1] = 55009;
    return codes;
}

}  // namespace

TEST(Autopilot, HoldsTheThrottleAndKeysGoThroughTheStage) {
    Piloted f(track(5500));
    f.drive();
    EXPECT_TRUE(f.g().rider.keyAccelerate);  // set by the race key handler, as a player's key
    EXPECT_FALSE(f.g().rider.keyBrake);
}

TEST(Autopilot, SteersBackTowardsTheRoadAndBrakesForTightBends) {
    Piloted f(track(5500));
    f.g().road.roadX = 150;  // the road centre lies left of the bike: steer left
    f.g().rider.speed = 0.5;
    f.drive();
    EXPECT_TRUE(f.g().rider.keyLeft);
    EXPECT_FALSE(f.g().rider.keyRight);

    Piloted bend(track(1500));  // the tightest left bend everywhere
    bend.g().rider.currentTile = 20;
    bend.g().rider.speed = 0.65;
    bend.drive();
    EXPECT_FALSE(bend.g().rider.keyAccelerate);
    EXPECT_TRUE(bend.g().rider.keyBrake);
}

TEST(Autopilot, FiresNitroOnStraightsAndTakesTheResetWhenOffered) {
    Piloted f(track(5500));
    f.g().rider.nitro = 3;
    f.drive();
    EXPECT_TRUE(f.g().rider.keyNitro);
    f.drive();  // released in between, so the next press is a new one
    EXPECT_FALSE(f.g().rider.keyNitro);

    Piloted off(track(5500));
    off.g().race.resetOffered = true;
    off.drive();
    EXPECT_TRUE(off.g().rider.keyNitro);
    off.step();
    EXPECT_FALSE(off.g().race.resetOffered);  // the reset was taken
    EXPECT_EQ(off.g().raceStats.penalties, 1);
}

TEST(Autopilot, ClosesTheFirstRaceHelpWithItsKeyAndLeavesTheScreensAlone) {
    std::vector<int> keys;  // outlives the stage's listeners below
    test::SelectFixture f;
    f.enter();
    game::Autopilot pilot{f.g()};
    f.stage().addEventListener(platform::EventType::KeyDown, [&](platform::Event& e) { keys.push_back(e.keyCode); });
    f.stage().addEventListener(platform::EventType::KeyUp, [&](platform::Event& e) { keys.push_back(-e.keyCode); });
    // On the selection screen and its panels it sends nothing.
    ASSERT_TRUE(f.click(f.hitArea(11)));
    for (int i = 0; i < 5; ++i) pilot.drive(f.stage());
    EXPECT_TRUE(keys.empty());
    // Before the race the help panel is closed with space, pressed and let go.
    ASSERT_TRUE(f.click("betPanel/ch_none/proceed_btn"));
    ASSERT_TRUE(f.g().firstRaceHelpPanel);
    pilot.drive(f.stage());
    EXPECT_FALSE(f.g().firstRaceHelpPanel);
    pilot.drive(f.stage());
    EXPECT_EQ(keys, (std::vector<int>{32, -32}));
    EXPECT_FALSE(f.g().career.firstRaceHelpPending);
}
