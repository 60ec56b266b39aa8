/*
 * Pins down how the rider's speed, steering, jumps, nitro, wall hits and off-road reset change
 * frame by frame, and which sounds go with them. Tests work on a race that has already started,
 * and put the rider or road into a state by writing its fields or pressing keys. They then advance
 * either one piece of logic, through updateRider or riderJumpWork, or the whole game through step,
 * which the clock-driven nitro and reset checks need. Rider speed is held as a two-hundredth of
 * the topSpeed figure, so 0.75 stands for 150.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "support/race_fixture.h"

using test::RaceFixture;

namespace {

// Needs n of at least 2, because the second code is overwritten without a check.
std::vector<int> straightTrack(int n = 80) {
    std::vector<int> codes(static_cast<std::size_t>(n), 5500);
    codes[1] = 55009;
    return codes;
}

// A race on a straight track, already started (phase "race").
struct Racing : RaceFixture {
    Racing() : RaceFixture(11, straightTrack()) { start(); }
    // Counts over the whole sound log since it was last cleared, so the result is a running total
    // and not the plays of the latest frame.
    int plays(std::string_view cue) const {
        return static_cast<int>(std::count_if(audio.played().begin(), audio.played().end(),
                                              [&](const auto& p) { return p.cue == cue; }));
    }
};

}  // namespace

TEST(Rider, FramesToTopSpeedPerUpgrade) {
    const struct {
        double acc, top;
        // A frame count of 0 means the count is not checked for that case, only the final speed
        // and the timer.
        int frames;
    } cases[] = {{0.7, 150, 249}, {1.0, 160, 186}, {0.7, 130, 0}};
    for (const auto& c : cases) {
        Racing f;
        f.g().rider.upgradeAcc = c.acc;
        f.g().rider.topSpeed = c.top;
        f.g().rider.keyAccelerate = true;
        int n = 0;
        // The cap of 1000 turns a rider who never reaches top speed into a failed speed check
        // instead of an endless loop.
        while (f.g().rider.speed * 200 < c.top && n < 1000) {
            f.g().updateRider();
            ++n;
        }
        if (c.frames) {
            EXPECT_EQ(n, c.frames) << c.acc << " " << c.top;
        }
        EXPECT_DOUBLE_EQ(f.g().rider.speed, c.top / 200);
        EXPECT_TRUE(f.g().topSpeedTimer.running());  // clamped at top speed: the score timer runs
    }
}

TEST(Rider, CoastingAndBrakingToAStandstill) {
    const struct {
        bool brake;
        int frames;
    } cases[] = {{false, 300}, {true, 100}};
    for (const auto& c : cases) {
        Racing f;
        f.g().rider.topSpeed = 150;
        f.g().rider.speed = 0.75;
        f.g().rider.keyBrake = c.brake;
        int n = 0;
        while (f.g().rider.speed > 0 && n < 1000) {
            f.g().updateRider();
            ++n;
        }
        // From 0.75, 300 frames means a loss of 0.0025 a frame when coasting, and 100 frames means
        // 0.0075 when braking. One frame of slack allows for rounding in the repeated subtraction.
        EXPECT_NEAR(n, c.frames, 1) << (c.brake ? "braking" : "coasting");
        EXPECT_EQ(f.g().rider.speed, 0);
        EXPECT_EQ(f.g().rider.engineSoundState, "stable_0");
    }
}

TEST(Rider, SettledSteeringMovesTheRoadByHandlingOverOnePointThree) {
    const std::pair<double, double> cases[] = {{0.3, 11.54}, {0.5, 19.23}, {0.7, 26.92}, {0.9, 34.62}};
    for (auto [handling, pixels] : cases) {
        Racing f;
        f.g().rider.handling = handling;
        f.g().rider.keyLeft = true;
        double before = 0;
        // Four frames let steerValue settle at handling / 1.3 before anything is measured. At this
        // speed the road then moves 50 pixels per unit of steerValue: 0.3 / 1.3 is 0.2308, which
        // gives 11.54.
        for (int i = 0; i < 4; ++i) {
            f.g().rider.speed = 0.75;  // hold the speed the claim is made at
            before = f.g().road.roadX;
            f.step();
        }
        // The drift worked out in this frame moves the road in the next one.
        f.g().rider.speed = 0.75;
        before = f.g().road.roadX;
        f.step();
        EXPECT_NEAR(f.g().road.roadX - before, pixels, 0.01) << handling;
        EXPECT_NEAR(f.g().rider.steerValue, handling / 1.3, 1e-9);
    }
}

TEST(Rider, SteeringAuthorityAndBothKeys) {
    Racing f;
    f.g().rider.keyLeft = f.g().rider.keyRight = true;  // left wins
    f.g().rider.speed = 0.2;
    f.g().updateRider();
    EXPECT_GT(f.g().rider.steerValue, 0);
    EXPECT_EQ(f.g().rider.leanCounter, 1);
    EXPECT_DOUBLE_EQ(f.g().scene.worldLayer->rotation(), 1);

    Racing still;  // at a standstill the keys change only the lean and the bank
    still.g().rider.keyRight = true;
    still.g().updateRider();
    EXPECT_EQ(still.g().rider.steerValue, 0);
    EXPECT_EQ(still.g().rider.leanCounter, -1);
    EXPECT_DOUBLE_EQ(still.g().scene.worldLayer->rotation(), -1);

    Racing throttle;  // with the throttle, half the steering per frame
    throttle.g().rider.speed = 0.2;
    throttle.g().rider.keyLeft = true;
    throttle.g().rider.keyAccelerate = true;
    throttle.g().updateRider();
    EXPECT_NEAR(throttle.g().rider.steerValue, 0.05, 1e-12);
}

// The expected speeds fit 3 plus twice the fall in the digit, held between 7 and 19. From 5 to 1
// is 3 + 2 * 4 = 11; 5 to 4 would give 5 but is raised to 7, and 9 to 0 would give 21 but is cut
// to 19. Falling from 4 to 1 gives no take-off, and '?' after '5' acts like '0'.
TEST(Rider, TakeOffSpeedForEachHillDigitPair) {
    const struct {
        char previous, now;
        double takeOff;
    } cases[] = {{'5', '1', -11}, {'9', '1', -19}, {'5', '4', -7}, {'5', '0', -13}, {'8', '1', -17},
                 {'6', '1', -13}, {'7', '4', -9},  {'9', '0', -19}, {'5', '5', 0},   {'4', '1', 0},   {'5', '?', -13}};
    for (const auto& c : cases) {
        Racing f;
        // The current digit is passed first and the previous one second, the reverse of the
        // table's columns. The result is the take-off speed with its sign turned, so -11 comes
        // back as 11.
        const double rise = f.g().riderJumpWork(c.now, c.previous);
        EXPECT_DOUBLE_EQ(rise, -c.takeOff) << c.previous << "->" << c.now;
        EXPECT_EQ(f.plays("WhooshSound"), c.takeOff != 0 ? 1 : 0);
    }
}

TEST(Rider, LandsAndBouncesUntilItComesDownSlowly) {
    Racing f;
    f.g().riderJumpWork('0', '5');  // take-off at -13
    int frames = 1, firstLanding = 0;
    // Equal digits cause no new take-off, so every later landing sound comes from a bounce of the
    // first jump. The count starts at 1 because the take-off call is itself a frame.
    while (f.g().rider.jumpSpeed != game::kOnGround && frames < 500) {
        f.g().riderJumpWork('5', '5');
        ++frames;
        if (!firstLanding && f.plays("LandingSound") == 1) {
            firstLanding = frames;
            EXPECT_DOUBLE_EQ(f.g().rider.jumpSpeed, -7);  // came down at 14, bounced at half
        }
    }
    EXPECT_EQ(firstLanding, 30);
    EXPECT_EQ(frames, 77);
    EXPECT_EQ(f.plays("LandingSound"), 6);
    EXPECT_DOUBLE_EQ(f.g().scene.playerBike->y(), game::kBikeGroundY);
    EXPECT_DOUBLE_EQ(f.g().scene.playerBike->childByName("shadow")->y(), 25);
}

TEST(Rider, NitroBurnsThreeHundredMillisecondsPerUnitThenDropsTheSpeed) {
    Racing f;
    auto& r = f.g().rider;
    r.nitro = 3;
    r.keyNitro = true;
    r.keyAccelerate = true;
    r.speed = r.baseTopSpeed / 200;
    f.step();
    EXPECT_TRUE(r.nitroActive);
    EXPECT_DOUBLE_EQ(r.topSpeed, r.nitroMaxSpeed);
    EXPECT_EQ(f.plays("NitroSound"), 1);
    r.keyNitro = false;  // the burn cannot be cut short, nor lengthened
    int frames = 1;
    double speedBefore = 0;
    // Keeps the speed from just before the frame that ends the burn, to show that the drop to
    // normal happens in a single frame even with the throttle still held.
    while (r.nitroActive && frames < 200) {
        speedBefore = r.speed;
        f.step();
        ++frames;
    }
    EXPECT_EQ(frames, 28);  // 900 ms from the frame it started in
    EXPECT_EQ(r.nitro, 0);
    EXPECT_GT(speedBefore * 200, r.baseTopSpeed + 10);
    EXPECT_DOUBLE_EQ(r.speed, r.baseTopSpeed / 200);  // cut at once to the normal top speed
}

TEST(Rider, WallHitSlowsBouncesBackAndRestartsTheEngine) {
    // Both positions lie 410 pixels from the centre at 320, one on each side, so the two walls
    // must behave as mirror images.
    const double sides[] = {-90, 730};
    for (double roadX : sides) {
        Racing f;
        f.g().road.roadX = roadX;
        f.g().road.roadSlope = 0.03 * (roadX - 320);
        f.g().rider.speed = 0.5;
        f.step();
        EXPECT_NEAR(f.g().rider.speed, 0.35 - 0.0025 * 0.7, 1e-9);  // coasting step, then the wall
        EXPECT_EQ(f.plays("CrashSound"), 1);
        EXPECT_EQ(f.g().rider.engineSoundState, "accelerate");
        // The crash cue has to be the last one logged, so the engine restart must come before it.
        EXPECT_EQ(f.audio.played().back().cue, "CrashSound");
        const double before = f.g().road.roadX;
        f.step();
        // The bounce reaches the road one frame after the hit and pushes it 100 pixels back
        // towards the centre.
        EXPECT_NEAR(f.g().road.roadX - before, roadX < 320 ? 100 : -100, 1e-9);
    }
}

TEST(Rider, OffRoadOffersTheResetAfterThreeSecondsAndNitroTakesIt) {
    Racing f;
    auto& g = f.g();
    // Position and drift are written again before every step, so the bike cannot wander back and
    // interrupt the off-road time.
    auto hold = [&] {
        g.road.roadX = -200;  // beyond the wall: off the road
        g.rider.driftValue = 0;
        f.step();
    };
    for (int i = 0; i < 90; ++i) hold();  // the timer started in the first frame, at 33 ms
    EXPECT_TRUE(g.rider.offRoad);
    EXPECT_FALSE(g.race.resetOffered);
    EXPECT_FALSE(g.scene.hudMessage);
    hold();  // 3000 ms
    EXPECT_TRUE(g.race.resetOffered);
    ASSERT_TRUE(g.scene.hudMessage);
    EXPECT_EQ(g.scene.hudMessage->className(), "OffRoadMessage");
    EXPECT_EQ(g.scene.hudMessage->parent(), g.scene.raceLayer.get());

    g.rider.nitro = 5;
    g.rider.keyNitro = true;
    g.rider.speed = 0.4;
    hold();
    EXPECT_FALSE(g.race.resetOffered);
    EXPECT_EQ(g.rider.speed, 0);
    // The steering is set in proportion to the distance from the centre and points back to it: a
    // roadX of -200 gives -0.0048 * -520 = 2.496, and positive steering moves roadX up towards
    // 320.
    EXPECT_NEAR(g.rider.steerValue, -0.0048 * (g.road.roadX - 320), 1e-12);
    EXPECT_EQ(g.raceStats.penalties, 1);
    EXPECT_FALSE(g.rider.nitroActive);  // the press reset the bike instead of firing nitro
}

TEST(Rider, BrakingFromAccelerateSwitchesTheEngineTwice) {
    Racing f;
    auto& r = f.g().rider;
    r.speed = 0.5;
    r.keyAccelerate = true;
    f.g().updateRider();
    EXPECT_EQ(r.engineSoundState, "accelerate");
    f.audio.clearLog();
    r.keyAccelerate = false;
    r.keyBrake = true;
    f.g().updateRider();
    // One update starts the deceleration cue twice, and only the second play's looping is checked.
    // Clearing the log beforehand keeps the earlier engine sounds out of this count.
    ASSERT_EQ(f.audio.played().size(), 2u);
    EXPECT_EQ(f.audio.played()[0].cue, "EngineDecelSound");
    EXPECT_EQ(f.audio.played()[1].cue, "EngineDecelSound");
    EXPECT_EQ(f.audio.played()[1].loops, platform::AudioDevice::kLoopForever);
    EXPECT_EQ(r.engineSoundState, "decelerate2");
    r.keyBrake = false;
    f.g().updateRider();
    EXPECT_EQ(r.engineSoundState, "decelerate1");
    EXPECT_EQ(f.plays("EngineDecelSound"), 3);
}

TEST(Rider, RaceKeysSetTheKeyFlags) {
    Racing f;
    const struct {
        int code;
        bool game::RiderState::*flag;
    } cases[] = {{65, &game::RiderState::keyLeft},       {37, &game::RiderState::keyLeft},
                 {68, &game::RiderState::keyRight},      {39, &game::RiderState::keyRight},
                 {87, &game::RiderState::keyAccelerate}, {38, &game::RiderState::keyAccelerate},
                 {83, &game::RiderState::keyBrake},      {40, &game::RiderState::keyBrake},
                 {32, &game::RiderState::keyNitro},      {88, &game::RiderState::keyNitro},
                 {78, &game::RiderState::keyNitro}};
    // Each key is released before the next is pressed, so two keys that share a flag cannot hide
    // each other's failure.
    for (const auto& c : cases) {
        f.stage().keyDown(c.code);
        EXPECT_TRUE(f.g().rider.*c.flag) << c.code;
        f.stage().keyUp(c.code);
        EXPECT_FALSE(f.g().rider.*c.flag) << c.code;
    }
}
