// The three ways from a race back to the selection screen: the results' continue, the time-out
// screen's continue and the pause panel's exit. Each tears the race down before the screen is
// built, starts the menu music from 1 ms, leaves no bet standing and ends in the quick entry.

#include <gtest/gtest.h>

#include <functional>

#include "support/track_select_fixture.h"

using test::SelectFixture;

namespace {

// A race on slot 1 with a bet on, started past its countdown.
void startBetRace(SelectFixture& f) {
    auto& g = f.g();
    g.track.currentTrack = 1;
    g.career.firstRaceHelpPending = false;
    g.bet.betRival = "bruise lee";
    g.bet.betAmount = 200;
    g.loadTrackData();
    g.setupRace();
    g.countdownTimer.stop();
    g.startRace();
}

}  // namespace

TEST(BackToTrackSelect, EveryWayEndsOnTheScreenThroughTeardown) {
    const struct {
        const char* way;
        std::function<void(SelectFixture&)> end;
    } ways[] = {
        {"results",
         [](SelectFixture& f) {
             f.g().rider.speed = 0.005;
             f.g().finishRace();
             for (int i = 0; i < 200 && !f.g().resultsActive; ++i) f.step();
             ASSERT_TRUE(f.g().resultsActive);
             f.stage().keyDown(32);
         }},
        {"time-out",
         [](SelectFixture& f) {
             f.g().track.elapsedSeconds = 319;
             for (int i = 0; i < 60 && f.g().race.racePhase != game::RacePhase::TimeOutEnd; ++i) f.step();
             ASSERT_EQ(f.g().race.racePhase, game::RacePhase::TimeOutEnd);
             f.stage().keyDown(13);
         }},
        {"pause exit",
         [](SelectFixture& f) {
             f.stage().keyDown(80);
             ASSERT_TRUE(f.g().pausePanel);
             f.stage().keyDown(69);
         }},
    };
    for (const auto& way : ways) {
        SelectFixture f;
        auto& g = f.g();
        startBetRace(f);
        f.step(3);
        way.end(f);
        f.audio.clearLog();
        // The swap: the scene is gone by the time the screen exists.
        for (int i = 0; i < 60 && !g.trackSelect; ++i) f.step();
        ASSERT_TRUE(g.trackSelect) << way.way;
        EXPECT_FALSE(g.scene.built()) << way.way;
        EXPECT_FALSE(g.resultsScreen);
        EXPECT_FALSE(g.timeOutScreen);
        EXPECT_FALSE(g.pausePanel);
        EXPECT_EQ(g.currentScreen, game::Screen::ChooseTrack);
        EXPECT_EQ(f.stage().quality(), platform::RenderQuality::High);
        EXPECT_EQ(g.bet.betRival, "") << way.way;
        EXPECT_EQ(g.bet.betAmount, 0) << way.way;
        bool music = false;
        for (const auto& p : f.audio.played()) music |= p.cue == "MenuMusic" && p.startMs == 1;
        EXPECT_TRUE(music) << way.way;
        // The opening transition, then the quick entry: wired 0.84 s after it begins.
        EXPECT_FALSE(g.trackSelect->wired);
        for (int i = 0; i < 90 && !g.trackSelect->wired; ++i) f.step();
        EXPECT_TRUE(g.trackSelect->wired) << way.way;
    }
}
