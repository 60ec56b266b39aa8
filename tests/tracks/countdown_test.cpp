/*
 * Steps a race fixture, 30 steps to the second, from setup through the countdown into the race,
 * and checks what the player sees, hears and can control. Each test builds its own fixture, so its
 * step counts add up from setup and the start falls on step 180. Screen and key state are read
 * from the game, while sounds are read back from the list the silent audio device has played.
 */
#include <gtest/gtest.h>

#include "support/race_fixture.h"

using test::RaceFixture;

namespace {

int beeps(const platform::SilentAudio& audio) {
    int n = 0;
    // Each comparison yields a bool that adds 0 or 1, so the result counts the matching plays
    // since the fixture was made.
    for (const auto& p : audio.played()) n += p.cue == "CountdownBeep";
    return n;
}

std::string numberText(const game::Game& g) {
    auto number = g.countdownClip->child<platform::Clip>("number_mc");
    auto field = number ? number->child<platform::TextField>("no_txt") : nullptr;
    return field ? field->text() : "<none>";
}

}  // namespace

TEST(Countdown, RunsSixSecondsFromSetupToTheStart) {
    RaceFixture f(11);
    auto& g = f.g();
    EXPECT_EQ(g.race.racePhase, game::RacePhase::Start);
    f.step(59);
    EXPECT_FALSE(g.countdownClip);
    f.step();  // 2 s: the clip comes in, transparent
    ASSERT_TRUE(g.countdownClip);
    EXPECT_EQ(g.countdownClip->parent(), g.scene.raceLayer.get());
    EXPECT_DOUBLE_EQ(g.countdownClip->x(), 320);
    EXPECT_DOUBLE_EQ(g.countdownClip->y(), 100);
    EXPECT_EQ(g.countdownClip->childByName("number_mc")->alpha(), 0);
    EXPECT_EQ(g.countdownClip->childByName("go_mc")->alpha(), 0);
    EXPECT_EQ(beeps(f.audio), 0);

    f.step(30);  // 3 s
    EXPECT_EQ(numberText(g), "3");
    EXPECT_EQ(g.countdownClip->childByName("number_mc")->alpha(), 1);
    EXPECT_EQ(beeps(f.audio), 1);
    f.step(30);
    EXPECT_EQ(numberText(g), "2");
    f.step(30);
    EXPECT_EQ(numberText(g), "1");
    EXPECT_EQ(beeps(f.audio), 1);  // one beep only
    // 60 + 30 + 30 + 30 + 29 makes 179 steps, one short of the start.
    f.step(29);
    EXPECT_EQ(g.race.racePhase, game::RacePhase::Start);

    f.step();  // 6 s: the start
    EXPECT_EQ(g.race.racePhase, game::RacePhase::Race);
    EXPECT_EQ(g.countdownClip->currentFrame(), 6);
    EXPECT_FALSE(g.countdownTimer.running());
    EXPECT_TRUE(g.raceClock.running());
    const auto go = g.countdownClip->childByName("go_mc");
    EXPECT_EQ(go->alpha(), 1);
    f.step(30);  // the "go" springs back to scale 1 in 1 s
    EXPECT_DOUBLE_EQ(go->scaleX(), 1);
    // The later checks go through this copy, so they do not rely on the game still holding the
    // clip after its exit.
    const auto clip = g.countdownClip;
    f.step(14);  // the exit waits 1.5 s
    EXPECT_DOUBLE_EQ(clip->y(), 100);
    // 30 + 14 + 31 is 75 steps after the start, or 2.5 s: the 1.5 s wait plus the 1 s move.
    f.step(31);  // and takes 1 s
    EXPECT_DOUBLE_EQ(clip->y(), -150);
    EXPECT_EQ(clip->parent(), nullptr);
}

TEST(Countdown, RaceKeysAreDeadUntilTheStartAndRivalsStandStill) {
    RaceFixture f(11);
    auto& g = f.g();
    f.step(10);
    const double rivalAt = g.scene.vehicles[3]->currentTile;
    f.stage().keyDown(38);
    f.step(100);
    EXPECT_FALSE(g.rider.keyAccelerate);
    EXPECT_EQ(g.rider.speed, 0);
    EXPECT_EQ(g.scene.vehicles[3]->currentTile, rivalAt);
    f.stage().keyUp(38);
    // 10 + 100 + 70 reaches step 180. The key was released first, so the press below is a new one
    // made during the race.
    f.step(70);  // past the start
    ASSERT_EQ(g.race.racePhase, game::RacePhase::Race);
    f.stage().keyDown(38);
    EXPECT_TRUE(g.rider.keyAccelerate);
    f.step();
    EXPECT_GT(g.rider.speed, 0);
    EXPECT_GT(g.scene.vehicles[3]->currentTile, rivalAt);
}

TEST(Countdown, TheEngineWaitsThenIdlesAndRaceMusicStarts) {
    RaceFixture f(11);
    ASSERT_FALSE(f.audio.played().empty());
    EXPECT_EQ(f.audio.played().back().cue, "EngineStartSound");
    EXPECT_EQ(f.audio.played().back().loops, platform::AudioDevice::kLoopForever);
    f.step(180);
    bool idle = false, music = false;
    for (const auto& p : f.audio.played()) {
        idle = idle || p.cue == "EngineIdleSound";
        if (p.cue == "RaceMusic") {
            music = true;
            EXPECT_EQ(p.startMs, 1);
        }
    }
    EXPECT_TRUE(idle);
    EXPECT_TRUE(music);
    EXPECT_EQ(f.g().rider.engineSoundState, "stable_0");
}
