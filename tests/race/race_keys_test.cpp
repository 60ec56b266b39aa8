// Race keys held down before the race listens to them: through the countdown, into the next race,
// across a volume-slider drag.

#include <gtest/gtest.h>

#include "support/race_fixture.h"

using test::RaceFixture;

namespace {

struct HeldKey {
    int code;
    bool game::RiderState::*flag;
};

constexpr HeldKey kRaceKeys[] = {
    {65, &game::RiderState::keyLeft},       {37, &game::RiderState::keyLeft},
    {68, &game::RiderState::keyRight},      {39, &game::RiderState::keyRight},
    {87, &game::RiderState::keyAccelerate}, {38, &game::RiderState::keyAccelerate},
    {83, &game::RiderState::keyBrake},      {40, &game::RiderState::keyBrake},
    {32, &game::RiderState::keyNitro},      {88, &game::RiderState::keyNitro},
    {78, &game::RiderState::keyNitro},
};

// Steps until the countdown has handed over to the race.
void rideToTheStart(RaceFixture& f) {
    for (int i = 0; i < 400 && f.g().race.racePhase != game::RacePhase::Race; ++i) f.step();
    ASSERT_EQ(f.g().race.racePhase, game::RacePhase::Race);
}

}  // namespace

TEST(HeldRaceKeys, EveryRaceKeyHeldThroughTheCountdownCountsAtTheStart) {
    for (const HeldKey& key : kRaceKeys) {
        RaceFixture f(11);
        f.step(10);
        f.stage().keyDown(key.code);
        f.step(20);
        EXPECT_FALSE(f.g().rider.*key.flag) << key.code << ": nobody listens during the countdown";
        rideToTheStart(f);
        EXPECT_TRUE(f.g().rider.*key.flag) << key.code;
        f.stage().keyUp(key.code);
        EXPECT_FALSE(f.g().rider.*key.flag) << key.code;
    }
}

TEST(HeldRaceKeys, ThrottleHeldFromTheCountdownMovesOffAtTheStart) {
    RaceFixture f(11);
    f.step(30);
    f.stage().keyDown(38);
    rideToTheStart(f);
    const double atStart = f.g().rider.speed;
    f.step();
    EXPECT_GT(f.g().rider.speed, atStart);
    f.step(29);
    EXPECT_NEAR(f.g().rider.speed, atStart + 30 * 0.008 * f.g().rider.upgradeAcc, 1e-9);
}

TEST(HeldRaceKeys, ARemappedKeyHeldThroughTheCountdownCountsAndTheOldKeyDoesNot) {
    // Each action moved onto a letter of its own; its old first key is then nobody's.
    const struct {
        game::RaceRole role;
        int newKey, oldKey;
        bool game::RiderState::*flag;
    } remaps[] = {
        {game::RaceRole::Left, 74, 65, &game::RiderState::keyLeft},             // J for A
        {game::RaceRole::Right, 76, 68, &game::RiderState::keyRight},           // L for D
        {game::RaceRole::Accelerate, 73, 87, &game::RiderState::keyAccelerate}, // I for W
        {game::RaceRole::Brake, 75, 83, &game::RiderState::keyBrake},           // K for S
        {game::RaceRole::Nitro, 77, 32, &game::RiderState::keyNitro},           // M for space
    };
    for (const auto& remap : remaps) {
        for (const bool holdNew : {true, false}) {
            RaceFixture f(11);
            const std::size_t slot = game::KeyBindings::slotsOf(remap.role).front();
            ASSERT_EQ(f.g().controls.keyBindings.assign(slot, remap.newKey), "");
            f.step(10);
            f.stage().keyDown(holdNew ? remap.newKey : remap.oldKey);
            rideToTheStart(f);
            EXPECT_EQ(f.g().rider.*remap.flag, holdNew) << remap.newKey << (holdNew ? " held" : " not bound, held");
        }
    }
    // The whole ride: accelerate on I, held from the countdown, moves off at "go".
    RaceFixture f(11);
    ASSERT_EQ(f.g().controls.keyBindings.assign(game::KeyBindings::slotsOf(game::RaceRole::Accelerate).front(), 73), "");
    f.step(30);
    f.stage().keyDown(73);
    rideToTheStart(f);
    f.step(10);
    EXPECT_GT(f.g().rider.speed, 0);
}

TEST(HeldRaceKeys, AKeyLetGoBeforeTheStartOrAPauseKeyHeldDoesNothing) {
    RaceFixture f(11);
    f.stage().keyDown(38);
    f.stage().keyUp(38);
    f.stage().keyDown(80);  // P held: the race must not open paused
    f.stage().keyDown(69);
    rideToTheStart(f);
    EXPECT_FALSE(f.g().rider.keyAccelerate);
    EXPECT_FALSE(f.g().pausePanel);
}

TEST(HeldRaceKeys, AKeyHeldIntoTheNextRaceCountsThere) {
    RaceFixture f(11);
    rideToTheStart(f);
    f.stage().keyDown(39);
    f.g().teardownRace();
    EXPECT_FALSE(f.g().rider.keyRight);  // teardown lets go of every key flag
    f.build(11);
    rideToTheStart(f);
    EXPECT_TRUE(f.g().rider.keyRight);
}

TEST(HeldRaceKeys, ASliderDragHearsNoKeysButTheKeysAreRightAfterIt) {
    RaceFixture f(11);
    rideToTheStart(f);
    f.stage().keyDown(38);
    f.g().pauseRace();
    f.g().onSliderPress(false);
    f.stage().keyUp(38);    // lost to the race: its keys are off during the drag
    f.stage().keyDown(37);  // pressed during the drag
    EXPECT_TRUE(f.g().rider.keyAccelerate);
    f.stage().pointerUp({0, 0});
    EXPECT_FALSE(f.g().rider.keyAccelerate);
    EXPECT_TRUE(f.g().rider.keyLeft);
}
