// End-to-end runs of the other ways to play: a controller, touch, focus loss, settings that stay.

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "scenarios/run_binary.h"

using test::freshDir;
using test::lastJson;
using test::runGame;
using test::scenario;

// The whole race by one input device each, recorded from the built-in rider: the controller
// through the stand-in pad, the touch screen through the on-screen controls.
TEST(ControlsRun, ARaceReachesTheFinishWithTheControllerOrTheTouchControlsAlone) {
    // The two flags are opposite in the two rows, so a race finished through the wrong device
    // fails even if it reaches the results.
    const struct {
        const char* script;
        bool touchSeen;
        bool padPlaying;
    } cases[] = {{"pad_race.script", false, true}, {"touch_race.script", true, false}};
    for (const auto& c : cases) {
        const auto dir = freshDir(std::string("device-") + c.script);
        // A save folder for each script keeps the second race from starting on what the first one
        // saved. The run ends when the results phase comes, not at a fixed frame.
        const auto run = runGame("--headless --race 11 --seed 5 --script '" + scenario(c.script) +
                                 "' --until racePhase=results --dump-state --save-dir '" + dir.string() + "' 2>/dev/null");
        ASSERT_EQ(run.exitCode, 0) << c.script;
        const auto state = lastJson(run.out);
        EXPECT_EQ(state["racePhase"], "results") << c.script;
        // The results phase alone does not tell how the race ended; a time below the limit shows
        // the rider got there before it ran out.
        EXPECT_LT(state["elapsedSeconds"].get<double>(), state["timeLimit"].get<double>()) << c.script;
        EXPECT_EQ(state["touchSeen"], c.touchSeen) << c.script;
        EXPECT_EQ(state["touchControls"], false) << c.script << ": the touch controls go when the race ends";
        EXPECT_EQ(state["padPlaying"], c.padPlaying) << c.script;
    }
}

TEST(ControlsRun, ControllerStartPausesAndResumesAndItsCrashesRumble) {
    const auto dir = freshDir("pad-start");
    const auto script = dir / "start.txt";
    // Start is let go one frame after each press, so the one at 330 counts as a new press. The
    // trigger is never released, which the speed check below relies on.
    std::ofstream(script) << "230 pad righttrigger 1\n300 pad start 1\n301 pad start 0\n"
                             "330 pad start 1\n331 pad start 0\n";
    const std::string common = "--headless --race 11 --seed 5 --script '" + script.string() + "' --dump-state --save-dir '" +
                               dir.string() + "' 2>/dev/null";
    // Both runs play the same script from its beginning and differ only in where they stop: frame
    // 320 lies between the two presses of start, frame 360 after both.
    const auto paused = lastJson(runGame(common + " --frames 320").out);
    EXPECT_EQ(paused["paused"], true);
    const auto resumed = lastJson(runGame(common + " --frames 360").out);
    EXPECT_EQ(resumed["paused"], false);
    // The trigger held through the pause goes on accelerating after it.
    EXPECT_GT(resumed["speed"].get<double>(), paused["speed"].get<double>());

    // The rumble count needs a ride that crashes, so it comes from the whole recorded race. A new
    // recording of pad_race.script without a crash would fail here.
    const auto raced = lastJson(runGame("--headless --race 11 --seed 5 --script '" + scenario("pad_race.script") +
                                        "' --until racePhase=results --dump-state --save-dir '" + dir.string() + "' 2>/dev/null")
                                    .out);
    EXPECT_GT(raced["padRumbles"].get<int>(), 0);
}

TEST(ControlsRun, LosingFocusDuringARaceLeavesItPaused) {
    const auto dir = freshDir("focus");
    const auto script = dir / "focus.txt";
    // The focus is back at frame 400 and the run goes on to 420, so the pause must outlast its
    // return: getting the focus again does not resume the race.
    std::ofstream(script) << "230 keydown 38\n300 deactivate\n400 activate\n";
    const auto run = runGame("--headless --race 11 --seed 5 --frames 420 --script '" + script.string() + "' --dump-state --save-dir '" +
                             dir.string() + "' 2>/dev/null");
    ASSERT_EQ(run.exitCode, 0);
    const auto state = lastJson(run.out);
    EXPECT_EQ(state["paused"], true);
    EXPECT_EQ(state["racePhase"], "race");
}

// Pause, choose very low detail, no rain, quality on and no camera tilt, then start again.
TEST(ControlsRun, DisplaySettingsSurviveARestart) {
    const auto dir = freshDir("settings");
    const auto script = dir / "settings.txt";
    // The two keys go down before the pause and stay down, so the bike is still banked when the
    // state is dumped. The presses are at fixed screen positions, so moving an option on the panel
    // means changing its pair here too.
    std::ofstream(script) << "230 keydown 38\n240 keydown 37\n262 key 80\n"
                             "270 press 346 217\n271 release 346 217\n"   // option2_veryLow
                             "272 press 346 261\n273 release 346 261\n"   // option3_none
                             "274 press 443 173\n275 release 443 173\n"   // option1_high
                             "276 press 454 307\n277 release 454 307\n";  // option4_off
    const auto first = runGame("--headless --race 11 --seed 5 --frames 280 --script '" + script.string() + "' --dump-state --save-dir '" +
                               dir.string() + "' 2>/dev/null");
    ASSERT_EQ(first.exitCode, 0);
    const auto a = lastJson(first.out);
    // The dumped values are not the option numbers in the names above: very low detail and no rain
    // both read 1, high quality 2 and tilt off 0.
    EXPECT_EQ(a["detailLevel"], 1);
    EXPECT_EQ(a["weatherLevel"], 1);
    EXPECT_EQ(a["qualityOption"], 2);
    EXPECT_EQ(a["cameraTilt"], 0);
    EXPECT_EQ(a["worldRotation"], 0);  // the bank goes on, only the picture stays level
    EXPECT_NE(a["bank"], 0);

    // No script this time: the choices can only come from the save folder, and one frame is enough
    // to show them.
    const auto second = runGame("--headless --race 11 --frames 1 --dump-state --save-dir '" + dir.string() + "' 2>/dev/null");
    ASSERT_EQ(second.exitCode, 0);
    const auto b = lastJson(second.out);
    EXPECT_EQ(b["detailLevel"], 1);
    EXPECT_EQ(b["weatherLevel"], 1);
    EXPECT_EQ(b["qualityOption"], 2);
    EXPECT_EQ(b["cameraTilt"], 0);
}

TEST(ControlsRun, BadFingerAndPadLinesAreRefusedWithExitTwo) {
    const auto dir = freshDir("badlines");
    // In turn: an unknown finger action, a negative finger number, a missing number, an unknown
    // pad control, a button value between 0 and 1, a stick beyond 1 and a trigger below 0. All are
    // set for frame 10 of a run of one frame, so they must be refused when the script is read, not
    // when their frame comes.
    for (const char* line : {"10 finger tap 1 2 3", "10 finger down -1 2 3", "10 finger up 1 2", "10 pad nosuch 1",
                             "10 pad a 0.5", "10 pad leftx 2", "10 pad righttrigger -0.5"}) {
        const auto script = dir / "bad.txt";
        // The temporary stream empties the file of the line before and closes at the end of the
        // statement, so the game finds just this line, fully written.
        std::ofstream(script) << line << "\n";
        const auto run = runGame("--headless --frames 1 --script '" + script.string() + "' --save-dir '" + dir.string() + "' 2>/dev/null");
        EXPECT_EQ(run.exitCode, 2) << line;
    }
}

// The keyboard alone, then the controller alone: the focus through the menu, the selection
// screen, the bet panel and the first-race help, then the throttle in the race.
TEST(ControlsRun, FromTheMenuIntoARaceWithTheKeyboardOrTheControllerAlone) {
    for (const char* script : {"keys_to_race.script", "pad_to_race.script"}) {
        const auto dir = freshDir(std::string("menus-") + script);
        // Without --race the run begins at the menu, and the script has 1500 frames to get into
        // the race and still be riding.
        const auto run = runGame("--headless --frames 1500 --script '" + scenario(script) + "' --dump-state --save-dir '" +
                                 dir.string() + "' 2>/dev/null");
        // Exit 0 also means no click or wait was left pending, since that ends a run with 3.
        ASSERT_EQ(run.exitCode, 0) << script;
        const auto state = lastJson(run.out);
        EXPECT_EQ(state["currentScreen"], "play") << script;
        EXPECT_EQ(state["racePhase"], "race") << script;
        EXPECT_GT(state["speed"].get<double>(), 0) << script;  // the throttle is the race's again
    }
}

// J takes the place of A on the controls panel; it steers in the next race and after a restart.
TEST(ControlsRun, ARemappedKeySteersAndSurvivesARestart) {
    const auto dir = freshDir("remap");
    const auto remap = dir / "remap.txt";
    // The waits hold the clicks until the menu and then the panel are there. Key 68 is pressed
    // first, yet the binding must end as 74, the J pressed ten frames later.
    std::ofstream(remap) << "0 wait mainMenuActive=true\n0 click controls_btn\n0 wait controlsPanel=true\n"
                            "0 click key0_btn\n50 key 68\n60 key 74\n70 click close_btn\n";
    const auto first = runGame("--headless --frames 120 --script '" + remap.string() + "' --dump-state --save-dir '" + dir.string() +
                               "' 2>/dev/null");
    ASSERT_EQ(first.exitCode, 0);
    const auto a = lastJson(first.out);
    EXPECT_EQ(a["controlsPanel"], false);
    EXPECT_EQ(a["keyBindings"][0], 74);

    const auto ride = dir / "ride.txt";
    std::ofstream(ride) << "230 keydown 38\n240 keydown 74\n";
    // This run never opens the controls panel, so J can steer only through the binding read from
    // the save folder.
    const auto second = runGame("--headless --race 11 --seed 5 --frames 260 --script '" + ride.string() + "' --dump-state --save-dir '" +
                                dir.string() + "' 2>/dev/null");
    ASSERT_EQ(second.exitCode, 0);
    const auto b = lastJson(second.out);
    EXPECT_EQ(b["keyBindings"][0], 74);
    EXPECT_GT(b["leanCounter"].get<int>(), 0);
    EXPECT_GT(b["steerValue"].get<double>(), 0);
}
