#include <gtest/gtest.h>

#include <string>

#include "support/track_select_fixture.h"

namespace {

constexpr int kEscape = 27;

void tapKey(platform::Stage& stage, int keyCode) {
    stage.keyDown(keyCode);
    stage.keyUp(keyCode);
}

void tapPadB(platform::Stage& stage) {
    const auto b = platform::PadControl::button(platform::PadButton::B);
    stage.padChange(0, b, 1);
    stage.padChange(0, b, 0);
}

// Transition clips anywhere under `object`.
int transitionClips(const platform::DisplayObject& object) {
    int n = object.className() == "Transition1" || object.className() == "Transition2";
    for (const auto& child : object.children()) n += transitionClips(*child);
    return n;
}

}  // namespace

// A track chosen on the selection screen starts the change into its race; escape or the
// controller's B (the screen's back) within the closing transition must neither turn it into a
// change to the main menu nor start a second one.
TEST(ScreenChange, BackDuringTheChangeIntoARaceChangesNothing) {
    const struct {
        const char* what;
        int presses;
        bool pad;
    } cases[] = {{"escape", 1, false}, {"escape twice", 2, false}, {"controller B", 1, true}, {"B twice", 2, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::SelectFixture f;
        auto& g = f.g();
        f.enter();
        f.stage().padAdded(0);
        g.career.firstRaceHelpPending = false;
        g.track.currentTrack = 1;
        g.loadTrack();  // as the bet panel's go does
        ASSERT_TRUE(g.screenChange.running());
        for (int i = 0; i < c.presses; ++i) {
            f.step(2);
            if (c.pad) tapPadB(f.stage());
            else tapKey(f.stage(), kEscape);
        }
        for (int i = 0; i < 200 && g.screenChange.running(); ++i) f.step();
        EXPECT_FALSE(g.screenChange.running());
        EXPECT_EQ(g.currentScreen, game::Screen::Play);
        EXPECT_TRUE(g.scene.built());
        EXPECT_FALSE(g.trackSelect);
        EXPECT_FALSE(g.mainMenu.clip);
        EXPECT_EQ(transitionClips(f.stage()), 0);
    }
}

TEST(ScreenChange, ASecondChangeIsRefusedWhileOneRuns) {
    test::SelectFixture f;
    auto& g = f.g();
    int firstSwaps = 0, firstArrivals = 0, secondSwaps = 0, secondArrivals = 0;
    g.changeScreen([&] { ++firstSwaps; }, [&] { ++firstArrivals; });
    f.step(3);
    g.changeScreen([&] { ++secondSwaps; }, [&] { ++secondArrivals; });  // under the closing transition
    for (int i = 0; i < 200 && firstSwaps == 0; ++i) f.step();
    g.changeScreen([&] { ++secondSwaps; }, [&] { ++secondArrivals; });  // under the opening one
    for (int i = 0; i < 200 && g.screenChange.running(); ++i) f.step();
    EXPECT_EQ(firstSwaps, 1);
    EXPECT_EQ(firstArrivals, 1);
    EXPECT_EQ(secondSwaps, 0);
    EXPECT_EQ(secondArrivals, 0);
    EXPECT_EQ(transitionClips(f.stage()), 0);

    // Once it has ended, the next change runs.
    g.changeScreen([&] { ++secondSwaps; }, [&] { ++secondArrivals; });
    for (int i = 0; i < 200 && g.screenChange.running(); ++i) f.step();
    EXPECT_EQ(secondSwaps, 1);
    EXPECT_EQ(secondArrivals, 1);
}

// The pause panel's exit while the change into the race still uncovers it: the race stays whole
// (the phase, the race keys), rather than half left with no change to take it away.
TEST(ScreenChange, PauseExitWaitsForTheChangeIntoTheRaceToEnd) {
    test::SelectFixture f;
    auto& g = f.g();
    f.enter();
    g.career.firstRaceHelpPending = false;
    g.track.currentTrack = 1;
    g.loadTrack();
    for (int i = 0; i < 200 && !g.scene.built(); ++i) f.step();
    ASSERT_TRUE(g.screenChange.running());  // the opening transition
    g.countdownTimer.stop();
    g.startRace();
    g.pauseRace();
    g.exitRace();
    EXPECT_EQ(g.race.racePhase, game::RacePhase::Race);
    EXPECT_TRUE(g.pausePanel);
    for (int i = 0; i < 200 && g.screenChange.running(); ++i) f.step();
    g.exitRace();  // now it leaves
    EXPECT_EQ(g.race.racePhase, game::RacePhase::PauseExit);
    EXPECT_TRUE(g.screenChange.running());
}
