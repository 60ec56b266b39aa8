/*
 * Checks how the rival cars start, pick speeds, get overtaken, crash, lean and leave trails.
 * Scoring and visibility tests park rivals at chosen strips and pass the rider's strip straight to
 * stepVehicles, while crash, lean and trail tests run whole frames with step. Ten strips make one
 * tile, so a rider at tile 50 is on strip 500. Rivals a test does not need wait at strip 2000 or
 * 5000, too far ahead to count as passed.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "support/race_fixture.h"

using test::RaceFixture;

namespace {

// Needs n of at least 2. The first two codes stay straight, so curveCode takes effect from code 2,
// which is tile 10.
std::vector<int> flatTrack(int curveCode = 5500, int n = 80) {
    std::vector<int> codes(static_cast<std::size_t>(n), curveCode);
    codes[0] = 5500;
    codes[1] = 55009;
    return codes;
}

struct Racing : RaceFixture {
    explicit Racing(int curveCode = 5500) : RaceFixture(11, flatTrack(curveCode)) { start(); }
    // Holds a rival still at a strip (speed 0 never changes on its own).
    game::RivalCarBase& park(std::size_t index, double strip, double x = 300) {
        auto& rival = *g().scene.vehicles[index];
        rival.currentTile = strip;
        rival.speed = 0;
        // Both must be zero, because a frame derives aimedSpeed from aimedSpeed_original.
        rival.aimedSpeed = rival.aimedSpeed_original = 0;
        rival.clip->setX(x);
        return rival;
    }
};

}  // namespace

TEST(Rivals, StartBehindAllNineAndStaggered) {
    RaceFixture f(11);
    f.step();
    EXPECT_EQ(f.g().race.racePosition, 10);
    const auto text = f.g().scene.raceLayer->child<platform::TextField>("position_txt");
    EXPECT_EQ(text->text(), "10");
    for (std::size_t i = 0; i < 9; ++i) {
        const auto& rival = *f.g().scene.vehicles[i];
        EXPECT_EQ(std::floor(rival.currentTile), 10.0 * i + 20) << i;
        EXPECT_DOUBLE_EQ(rival.speed, 0.1 + 0.01 * (i + 1));
        // The cast matters: in unsigned arithmetic 0 - 2 would wrap around. Rivals 0 to 4 get
        // -240, -120, 0, 120 and 240, then the pattern repeats.
        EXPECT_DOUBLE_EQ(rival.swayValue, ((static_cast<int>(i) % 5) - 2) * 120.0);  // placed at the start
        EXPECT_TRUE(rival.carPlacedOnScreen);
    }
}

TEST(Rivals, TargetSpeedsFollowTheTrackTier) {
    const struct {
        int slot;
        double rival8;
    } cases[] = {{11, 4.96}, {1, 4.82}, {2, 5.36}, {3, 5.66}, {6, 5.96}};
    for (const auto& c : cases) {
        RaceFixture f(c.slot);
        EXPECT_NEAR(f.g().scene.vehicles[8]->aimedSpeed, c.rival8, 1e-12) << c.slot;
        EXPECT_NEAR(f.g().scene.vehicles[0]->aimedSpeed_original, c.rival8 - 0.16, 1e-12);
    }
}

TEST(Rivals, OvertakesScoreInCombosOnceEachAndACrashResetsTheCombo) {
    Racing f;
    auto& g = f.g();
    g.rider.speed = 0.5;
    const long P = 500;
    for (std::size_t i = 0; i < 9; ++i) f.park(i, 2000);  // far ahead
    f.park(0, 400);
    g.stepVehicles(P);
    EXPECT_EQ(g.raceStats.overtakeScore, 100);
    g.stepVehicles(P);  // the same rival again: nothing
    EXPECT_EQ(g.raceStats.overtakeScore, 100);
    f.park(1, 450);
    f.park(2, 499);
    g.stepVehicles(P);
    EXPECT_EQ(g.race.comboCount, 3);
    // Each overtake is worth 100 times the combo count it brings about.
    EXPECT_EQ(g.raceStats.overtakeScore, 100 + 200 + 300);
    EXPECT_EQ(g.race.racePosition, 10 - 3);

    // With the count back at zero the next overtake earns 100 again, not 400.
    g.race.comboCount = 0;  // what a crash does
    f.park(3, 300);
    f.park(4, 200, 600);  // passed while drawn outside the band: no overtake
    g.stepVehicles(P);
    EXPECT_EQ(g.raceStats.overtakeScore, 600 + 100);
    EXPECT_FALSE(g.scene.vehicles[4]->overtaken);
    // Position counts every rival behind, so rival 4 improves it without having scored.
    EXPECT_EQ(g.race.racePosition, 10 - 5);

    // A rival passed again after it passed back counts no second time.
    f.park(0, 600);
    g.stepVehicles(P);
    f.park(0, 400);
    g.stepVehicles(P);
    EXPECT_EQ(g.raceStats.overtakeScore, 700);
}

TEST(Rivals, OnTheRidersOwnStripNeitherDrawnNorBehind) {
    Racing f;
    auto& g = f.g();
    for (std::size_t i = 0; i < 9; ++i) f.park(i, 5000);
    // Strip 500.5 floors to the rider's own strip 500.
    f.park(0, 500.5);
    g.stepVehicles(500);
    EXPECT_EQ(g.race.racePosition, 10);
    EXPECT_TRUE(g.scene.visibleVehicles.empty());
    f.park(0, 501);
    g.stepVehicles(500);
    EXPECT_EQ(g.scene.visibleVehicles.size(), 1u);
}

TEST(Rivals, TwoCrashesWithinTwoHundredMillisecondsCountOnce) {
    Racing f;
    auto& g = f.g();
    g.rider.currentTile = 50;
    for (std::size_t i = 0; i < 9; ++i) f.park(i, 5000);
    // Both sides are set up afresh on each call, since the frame moves the rider and a crash slows
    // it.
    auto hit = [&] {
        auto& rival = f.park(0, 505);  // just ahead of the rider's strip (503 after this frame's advance)
        rival.swayValue = 0;
        rival.swayRate = 0;
        g.rider.speed = 0.5;
        g.rider.currentTile = 50;
        f.step();
    };
    hit();
    EXPECT_EQ(g.raceStats.crashes, 1);
    EXPECT_EQ(g.race.comboCount, 0);
    // The frame takes off 0.0025 before the crash keeps 70 percent, leaving 0.34825.
    EXPECT_NEAR(g.rider.speed, (0.5 - 0.0025) * 0.7, 1e-9);
    EXPECT_EQ(g.rider.engineSoundState, "accelerate");
    for (int i = 0; i < 5; ++i) hit();  // inside the cooldown
    EXPECT_EQ(g.raceStats.crashes, 1);
    hit();
    // At 30 frames a second these two hits fall about 200 and 233 ms after the first. One counts
    // and the other lands in a cooldown.
    hit();  // 200 ms on
    EXPECT_EQ(g.raceStats.crashes, 2);
}

TEST(Rivals, LeanUpToSixtyDegreesAndSlowInBends) {
    const struct {
        int code;
        double factor, lean;
    } cases[] = {{1500, 0.8, -60}, {9500, 0.8, 60}, {3500, 0.9, -60}, {6500, 0.95, 60}, {5500, 1.0, 0}};
    for (const auto& c : cases) {
        Racing f(c.code);
        auto& g = f.g();
        g.rider.currentTile = 30;
        for (std::size_t i = 0; i < 9; ++i) f.park(i, 5000);
        // Strip 330 is tile 33, code 6, well inside the bend.
        auto& rival = f.park(0, 330);
        rival.aimedSpeed_original = 5;
        f.step(80);
        EXPECT_DOUBLE_EQ(rival.clip->rotation(), c.lean) << c.code;
        EXPECT_DOUBLE_EQ(rival.aimedSpeed, 5 * c.factor) << c.code;
        // The opposite turn cancels the parent clip's rotation, so the shadow stays level.
        EXPECT_DOUBLE_EQ(rival.clip->childByName("shadow")->rotation(), -c.lean);
    }
}

TEST(Rivals, LeaveTrailsThatPlayOnceAndLeave) {
    Racing f;
    auto& g = f.g();
    for (std::size_t i = 0; i < 9; ++i) f.park(i, 5000);
    f.park(0, 40);
    f.step();
    ASSERT_EQ(g.scene.oneShotClips.size(), 1u);
    const auto trail = g.scene.oneShotClips.front();
    EXPECT_EQ(trail->carType, "trailEffect");
    EXPECT_EQ(trail->currentTile, 40);
    // Without removals 21 trails would remain by now.
    f.step(20);
    // Each frame drops one; every one leaves when its animation reaches "end".
    EXPECT_LT(g.scene.oneShotClips.size(), 20u);
    for (const auto& t : g.scene.oneShotClips) EXPECT_NE(t->clip->currentLabel(), "end");
}
