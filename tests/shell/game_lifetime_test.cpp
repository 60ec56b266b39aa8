/*
 * Brings a game to different states, destroys it while the runtime lives on, and checks that the
 * stage and the tweener keep nothing that could call back into it. The fixture's game can be reset
 * on its own, which leaves the stage to be asked for listeners and children afterwards. Stepping
 * the same runtime further then gives forgotten timers and tweens the time to fire. The ad service
 * test covers the other end, the calls made as the game comes up.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/race_fixture.h"

using test::RaceFixture;

TEST(AdService, ComesUpWithTheGameAndTakesThePhonesKeys) {
    RaceFixture f(11);
    EXPECT_EQ(std::vector<std::string>(f.ads.calls.begin(), f.ads.calls.begin() + 3),
              (std::vector<std::string>{"attachToStage", "initialise", "setBannerPosition CT"}));
    // Drops the start-up calls, so the comparison below sees just what the two keys caused.
    f.ads.calls.clear();
    EXPECT_FALSE(f.stage().appKey(platform::AppKey::Back));  // the application does not close
    EXPECT_FALSE(f.stage().appKey(platform::AppKey::Menu));
    EXPECT_EQ(f.ads.calls, (std::vector<std::string>{"exit", "showHalfPageAd"}));
    EXPECT_FALSE(f.g().pausePanel);
}

TEST(GameLifetime, AGoneGameLeavesNothingThatCallsBackIntoIt) {
    RaceFixture f(11);
    f.g().teardownRace();
    // Leaves tweens and handlers in use at the moment of destruction, which is harder to clean up
    // than a game at rest.
    f.g().loadTrack();  // a transition is running when the game goes
    f.game.reset();
    // The stage, timers and tweens live on: their events must reach nothing of the old game.
    f.stage().deactivate();
    f.stage().appKey(platform::AppKey::Back);
    f.stage().keyDown(32);
    f.step(400);
    EXPECT_EQ(f.runtime.stage().numChildren(), 0u);
    EXPECT_EQ(f.runtime.tweener().tweenCount(), 0u);
}

namespace {

bool stageHasAnyListener(const platform::Stage& stage) {
    // Asks for every event type from 0 up to PadChange. A type added to the enum after PadChange
    // would not be looked at.
    for (int type = 0; type <= static_cast<int>(platform::EventType::PadChange); ++type)
        if (stage.hasEventListener(static_cast<platform::EventType>(type))) return true;
    return false;
}

void pressChild(RaceFixture& f, const std::shared_ptr<platform::DisplayObject>& parent, const char* name) {
    const auto button = parent ? parent->childByName(name) : nullptr;
    ASSERT_TRUE(button) << name;
    const platform::Rect b = button->bounds(nullptr);
    // Presses without releasing, so a slider pressed this way is still being dragged when the game
    // is destroyed.
    f.stage().pointerDown({b.x + b.width / 2, b.y + b.height / 2});
}

}  // namespace

TEST(GameLifetime, EveryScreensHandlersGoWithTheGame) {
    // Each state leaves handlers of its own screen or panel on the stage while it is up.
    const struct {
        const char* what;
        // Takes a fresh fixture to the state named by what. An ASSERT that fails inside returns
        // from the function alone, and the loop below still carries on with that case.
        std::function<void(RaceFixture&)> reach;
    } cases[] = {
        {"countdown", [](RaceFixture& f) { f.step(30); }},
        {"racing in full screen", [](RaceFixture& f) {
             f.start();
             f.g().toggleFullScreen();
             f.step();
         }},
        {"first-race help", [](RaceFixture& f) {
             f.g().teardownRace();
             // Set between the teardown and the new load, because loadTrack decides there whether
             // the help panel is shown.
             f.g().career.firstRaceHelpPending = true;
             f.g().loadTrack();
             ASSERT_TRUE(f.g().firstRaceHelpPanel);
         }},
        {"paused, a volume slider held", [](RaceFixture& f) {
             f.start();
             f.step();
             f.g().pauseRace();
             pressChild(f, f.g().pausePanel.clip, "musicSlider_mc");
             ASSERT_TRUE(f.g().pausePanel.sliderDrag.active);
         }},
        {"time-out screen", [](RaceFixture& f) {
             f.start();
             // Puts the race one second before its time limit, so that 70 frames are enough to run
             // out of time.
             f.g().track.elapsedSeconds = f.g().track.timeLimit - 1;
             f.step(70);
             ASSERT_TRUE(f.g().timeOutScreen);
         }},
        {"results, active", [](RaceFixture& f) {
             f.start();
             f.g().rider.speed = 0.005;
             f.g().finishRace();
             f.step(150);
             ASSERT_TRUE(f.g().resultsActive);
         }},
        {"leaving the results", [](RaceFixture& f) {
             f.start();
             f.g().rider.speed = 0.005;
             f.g().finishRace();
             f.step(150);
             // Space leaves the active results. Five frames later the screen change is still
             // running, and the game is destroyed in the middle of it.
             f.stage().keyDown(32);
             f.step(5);
             ASSERT_TRUE(f.g().screenChange.running());
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RaceFixture f(11);
        c.reach(f);
        // Makes sure that there are listeners to lose. Without this check the one after the reset
        // would also pass for a state that had registered none.
        EXPECT_TRUE(stageHasAnyListener(f.stage()));
        f.game.reset();
        EXPECT_FALSE(stageHasAnyListener(f.stage()));
        f.step(400);  // nothing left ticks into the gone game
        EXPECT_EQ(f.runtime.stage().numChildren(), 0u);
    }
}
