/*
 * Checks a paused race through the stage's own input: P (80) opens and closes the panel, and E
 * (69) leaves the race, but only while the panel is open. Input goes in as key and pointer events,
 * and the checks then read the game's state, the panel's texts and alphas, and the silent audio's
 * log. A key or press acts at once, so many checks follow without a frame, while the clock, the
 * nitro burn and the screen transitions need frames stepped. The panel must be open before its
 * buttons or sliders are looked up.
 */
#include <gtest/gtest.h>

#include <tuple>

#include "support/race_fixture.h"

using test::RaceFixture;

namespace {

// Every code is the same except the second, so each test races over one fixed layout of 80
// entries.
std::vector<int> straightTrack() {
    std::vector<int> codes(80, 5500);
    codes[1] = 55009;
    return codes;
}

// Starts the race in the constructor, so a test's first line already runs in the Race phase with
// no panel open.
struct Racing : RaceFixture {
    Racing() : RaceFixture(11, straightTrack()) { start(); }
    // Sends only the pointer down, so the buttons pressed here must act on the press, not the
    // release. A missing name fails the test but returns from this helper alone; the caller
    // carries on. The bounds are taken against no parent, which gives the stage coordinates that
    // pointerDown needs.
    void press(std::string_view name) {
        for (int i = 0; i < 60 && stage().pressesHeld(); ++i) step();  // as a player's next press
        const auto target = g().pausePanel.clip->findByPath(name);
        ASSERT_TRUE(target) << name;
        const platform::Rect b = target->bounds(nullptr);
        stage().pointerDown({b.x + b.width / 2, b.y + b.height / 2});
    }
    // A stage point at x in the slider's own coordinates, on its middle line.
    platform::Point onSlider(std::string_view slider, double x) {
        // The bounds are local here, unlike in press: only the middle height comes from them, and
        // x is passed through as given before both are turned into a stage point.
        const auto s = g().pausePanel.clip->childByName(slider);
        const platform::Rect local = s->bounds(s.get());
        return s->localToGlobal({x, local.y + local.height / 2});
    }
    // Counts the cue over everything the device has logged, so a test compares the count before
    // and after a step instead of expecting a fixed number.
    int plays(std::string_view cue) const {
        int n = 0;
        for (const auto& p : audio.played()) n += p.cue == cue;
        return n;
    }
};

}  // namespace

// The keys go down without being released in between, so every keyDown here has to count as a
// fresh press for the panel to toggle.
TEST(Pause, PTwicePausesAndResumesAndEWithoutThePanelDoesNothing) {
    Racing f;
    auto& g = f.g();
    f.stage().keyDown(69);
    EXPECT_EQ(g.race.racePhase, game::RacePhase::Race);
    f.stage().keyDown(80);
    ASSERT_TRUE(g.pausePanel);
    EXPECT_EQ(g.pausePanel.clip->parent(), g.root.get());
    EXPECT_DOUBLE_EQ(g.pausePanel.clip->x(), 135);
    f.stage().keyDown(80);
    EXPECT_FALSE(g.pausePanel);
    f.stage().keyDown(27);  // escape pauses too, and space resumes
    ASSERT_TRUE(g.pausePanel);
    f.stage().keyDown(32);
    EXPECT_FALSE(g.pausePanel);
    // The space that closes the panel must not also reach the rider as a nitro press.
    EXPECT_FALSE(g.rider.keyNitro);
}

// The speed is set so that the tile would move if frames still counted. The 200 paused frames
// would otherwise add more than six seconds, as 30 frames make one second of the race clock.
TEST(Pause, FreezesTheRaceAndResumesExactlyWhereItStopped) {
    Racing f;
    auto& g = f.g();
    g.rider.speed = 0.5;
    f.step(20);  // 20 frames into the first race second
    const double tile = g.rider.currentTile;
    const double seconds = g.track.elapsedSeconds;
    f.stage().keyDown(80);
    f.step(200);
    EXPECT_DOUBLE_EQ(g.rider.currentTile, tile);
    EXPECT_EQ(g.track.elapsedSeconds, seconds);
    EXPECT_FALSE(g.raceClock.running());
    f.stage().keyDown(80);
    // The clock counts a full second from the resume: the 20 frames before the pause are lost.
    f.step(29);
    EXPECT_EQ(g.track.elapsedSeconds, seconds);
    f.step(1);
    EXPECT_EQ(g.track.elapsedSeconds, seconds + 1);
    EXPECT_GT(g.rider.currentTile, tile);
}

// The key is held for a single frame and the burn goes on without it, so the pause must hold back
// a timer and not just a key. Nine frames after the resume are enough for the next unit to go.
TEST(Pause, NitroBurnContinuesAfterResumeAndExitEndsIt) {
    Racing f;
    auto& g = f.g();
    g.rider.nitro = 5;
    g.rider.keyNitro = true;
    f.step();
    g.rider.keyNitro = false;
    ASSERT_TRUE(g.rider.nitroActive);
    f.step(10);  // one unit burnt
    const int left = g.rider.nitro;
    f.stage().keyDown(80);
    f.step(100);
    EXPECT_EQ(g.rider.nitro, left);
    f.stage().keyDown(80);
    f.step(9);
    EXPECT_EQ(g.rider.nitro, left - 1);
    EXPECT_TRUE(g.rider.nitroActive);

    f.stage().keyDown(80);
    f.stage().keyDown(69);  // exit
    EXPECT_EQ(g.race.racePhase, game::RacePhase::PauseExit);
    // Leaving in mid-burn has to undo the boost as well: the top speed returns to its base and the
    // timer stops, so nothing burns on behind the selection screen.
    EXPECT_FALSE(g.rider.nitroActive);
    EXPECT_DOUBLE_EQ(g.rider.topSpeed, g.rider.baseTopSpeed);
    EXPECT_FALSE(g.nitroTimer.running());
    const int money = g.progress.moneyTotal;
    EXPECT_FALSE(g.pausePanel) << "the panel goes as the closing transition starts";
    f.step(90);  // through the transition back to the selection screen
    EXPECT_FALSE(g.scene.built());
    EXPECT_EQ(g.currentScreen, game::Screen::ChooseTrack);
    EXPECT_EQ(g.progress.moneyTotal, money);
}

TEST(Pause, EngineLoopOfTheStateResumesButNotOffTheRoad) {
    Racing f;
    auto& g = f.g();
    g.rider.speed = 0.4;
    g.rider.keyAccelerate = true;
    f.step();
    ASSERT_EQ(g.rider.engineSoundState, "accelerate");
    f.stage().keyDown(80);
    EXPECT_FALSE(g.engineChannel->playing());
    // Counted while paused, so the one extra play can only come from the resume.
    const int before = f.plays("EngineAccelSound");
    f.stage().keyDown(80);
    EXPECT_EQ(f.plays("EngineAccelSound"), before + 1);

    // The flag is set with no frame stepped, so the engine state is still the accelerating one and
    // only being off the road keeps the loop from restarting.
    g.rider.offRoad = true;
    f.stage().keyDown(80);
    f.stage().keyDown(80);
    EXPECT_EQ(f.plays("EngineAccelSound"), before + 1);  // silent until the next switch
}

TEST(Pause, OptionsShowTheirLevelAndApply) {
    Racing f;
    auto& g = f.g();
    f.stage().keyDown(80);
    const auto text = [&](const char* name) { return g.pausePanel.clip->child<platform::TextField>(name)->text(); };
    EXPECT_EQ(text("option1_txt"), "off");
    EXPECT_EQ(text("option2_txt"), "high");
    EXPECT_EQ(text("option3_txt"), "high");
    f.press("option2_veryLow");
    EXPECT_EQ(g.race.detailLevel, 1);
    EXPECT_EQ(text("option2_txt"), "very low");
    // The chosen button of a row is the one with alpha 1; the others in the row are drawn with
    // alpha 0.
    EXPECT_EQ(g.pausePanel.clip->childByName("option2_veryLow")->alpha(), 1);
    EXPECT_EQ(g.pausePanel.clip->childByName("option2_high")->alpha(), 0);
    f.press("option3_none");
    EXPECT_EQ(g.weatherLevel, 1);
    EXPECT_EQ(text("option3_txt"), "none");
    // Quality "on" draws with linear filtering at once, until "off" is chosen again.
    f.press("option1_high");
    EXPECT_EQ(g.qualityOption, 2);
    EXPECT_EQ(text("option1_txt"), "on");
    EXPECT_EQ(g.pausePanel.clip->childByName("option1_high")->alpha(), 1);
    EXPECT_EQ(g.pausePanel.clip->childByName("option1_low")->alpha(), 0);
    EXPECT_EQ(f.stage().quality(), platform::RenderQuality::High);
    f.press("option1_low");
    EXPECT_EQ(text("option1_txt"), "off");
    EXPECT_EQ(f.stage().quality(), platform::RenderQuality::Low);
    // The camera tilt row: full, half, off.
    EXPECT_EQ(text("option4_txt"), "full");
    // The first entry fixes the tuple type and the bare braces convert to it. Full comes last
    // because the row starts there, so every press has to change something.
    for (const auto& [button, tilt, word] : {std::tuple{"option4_half", 0.5, "half"}, {"option4_off", 0.0, "off"}, {"option4_full", 1.0, "full"}}) {
        f.press(button);
        EXPECT_EQ(g.controls.cameraTilt, tilt) << button;
        EXPECT_EQ(text("option4_txt"), word) << button;
        EXPECT_EQ(g.pausePanel.clip->childByName(button)->alpha(), 1) << button;
    }
    f.press("resume_btn");
    f.step();
    EXPECT_EQ(g.race.drawDistance, 130);  // the next frame draws fewer strips
}

// The pause panel's motion row: smooth or classic as chosen, and classic with its reason while the machine is
// too slow for the smooth chosen, said at once on the open panel.
TEST(Pause, MotionRowShowsTheMotionInForce) {
    Racing f;
    auto& g = f.g();
    f.stage().keyDown(80);
    const auto text = [&] { return g.pausePanel.clip->child<platform::TextField>("option6_txt")->text(); };
    EXPECT_EQ(text(), "smooth");
    EXPECT_EQ(g.pausePanel.clip->childByName("option6_smooth")->alpha(), 1);
    // The reason is shown only while smooth is the choice: once classic is picked the row reads
    // plain "classic", although the machine is still marked too slow.
    g.setMotionTooSlow(true);
    EXPECT_EQ(text(), "classic, this machine is too slow for smooth");
    EXPECT_FALSE(g.motion.smooth());
    f.press("option6_classic");
    EXPECT_FALSE(g.motion.smoothChosen);
    EXPECT_EQ(text(), "classic");
    EXPECT_EQ(g.pausePanel.clip->childByName("option6_classic")->alpha(), 1);
    EXPECT_EQ(g.pausePanel.clip->childByName("option6_smooth")->alpha(), 0);
    g.setMotionTooSlow(false);
    f.press("option6_smooth");
    EXPECT_TRUE(g.motion.smooth());
    EXPECT_EQ(text(), "smooth");
}

TEST(Pause, VolumeSlidersSetTheLevelsAndKeysWaitForTheRelease) {
    Racing f;
    auto& g = f.g();
    f.stage().keyDown(80);
    // The expected levels fit (x - 14) / 38 for sound and (x - 13) / 40 for music. So 33 gives 19
    // / 38 = 0.5, 23 gives 10 / 40 = 0.25, and 50 gives 37 / 40 = 0.925, the loudest the music
    // goes because its knob stops there.
    const struct {
        const char* slider;
        double x;
        double level;
    } cases[] = {{"soundSlider_mc", 52, 1}, {"soundSlider_mc", 14, 0}, {"soundSlider_mc", 33, 0.5},
                 {"musicSlider_mc", 50, 0.925}, {"musicSlider_mc", 23, 0.25}};
    for (const auto& c : cases) {
        const bool music = std::string_view(c.slider) == "musicSlider_mc";
        f.stage().pointerDown(f.onSlider(c.slider, c.x));
        f.stage().pointerMove(f.onSlider(c.slider, c.x));
        EXPECT_NEAR(music ? g.volumes.globalMusicLevel : g.volumes.globalSoundLevel, c.level, 1e-9) << c.slider << " " << c.x;
        // The level in use follows the stored setting during the drag, not only after the release
        // or the resume.
        EXPECT_NEAR(music ? g.musicVolume.level : g.effectsVolume.level, c.level, 1e-9);
        EXPECT_NEAR(g.pausePanel.clip->findByPath(std::string(c.slider) + "/volumeBar")->x(), c.x, 1e-9);
        f.stage().keyDown(80);  // a key during the drag neither resumes nor exits
        EXPECT_TRUE(g.pausePanel);
        f.stage().pointerUp(f.onSlider(c.slider, c.x));
    }
    f.stage().pointerDown(f.onSlider("musicSlider_mc", 40));
    f.stage().pointerMove(f.onSlider("musicSlider_mc", 40));
    f.stage().pointerMove(f.onSlider("musicSlider_mc", 65));  // beyond the music range: its end
    EXPECT_NEAR(g.volumes.globalMusicLevel, 0.925, 1e-9);
    f.stage().pointerUp({0, 0});  // a release anywhere ends the drag
    f.stage().keyDown(80);
    EXPECT_FALSE(g.pausePanel);
}

TEST(Pause, AFlickPastASlidersEndSetsThatEnd) {
    // A quick drag: one sample inside, the next far past the end and off the slider's area.
    const struct {
        // The sound knob travels from 13 to 70 although its level is already full at 52, so the
        // level is clamped apart from the knob: both ends must come out as exactly 0 and 1. The dy
        // values take the pointer above or below the slider as well as past its end.
        const char* slider;
        double from, to, dy;
        double knob, level;
    } cases[] = {{"soundSlider_mc", 40, -300, 0, 13, 0},  {"soundSlider_mc", 20, 400, 60, 70, 1},
                 {"musicSlider_mc", 40, -300, -40, 13, 0}, {"musicSlider_mc", 20, 400, 0, 50, 0.925}};
    for (const auto& c : cases) {
        Racing f;
        auto& g = f.g();
        f.stage().keyDown(80);
        const bool music = std::string_view(c.slider) == "musicSlider_mc";
        f.stage().pointerDown(f.onSlider(c.slider, c.from));
        f.stage().pointerMove(f.onSlider(c.slider, c.from));
        platform::Point far = f.onSlider(c.slider, c.to);
        far.y += c.dy;
        f.stage().pointerMove(far);
        EXPECT_NEAR(g.pausePanel.clip->findByPath(std::string(c.slider) + "/volumeBar")->x(), c.knob, 1e-9) << c.slider << " to " << c.to;
        EXPECT_NEAR(music ? g.volumes.globalMusicLevel : g.volumes.globalSoundLevel, c.level, 1e-9) << c.slider << " to " << c.to;
        f.stage().pointerUp(far);
        // After the release, moves no longer drag.
        f.stage().pointerMove(f.onSlider(c.slider, 30));
        // A drag to 30 would give about 0.42 on either slider, far from both ends, so a drag still
        // going on would show here.
        EXPECT_NEAR(music ? g.volumes.globalMusicLevel : g.volumes.globalSoundLevel, c.level, 1e-9);
    }
}

TEST(Pause, QualityOnHoldsForTheNextRacesOfTheRun) {
    Racing f;
    auto& g = f.g();
    f.stage().keyDown(80);
    f.press("option1_high");
    // Each turn begins with the panel open and the quality just chosen, and ends by choosing the
    // other one for the next turn to find.
    for (const bool on : {true, false}) {
        f.press("exit_btn");  // back to the selection screen, then into the next race
        f.step(90);
        ASSERT_FALSE(g.scene.built());
        g.goTrackSelectToRace();
        // Waiting for the scene alone is not enough: the opening transition still runs then, and
        // an exit from the race is refused until it has ended.
        for (int i = 0; i < 120 && (!g.scene.built() || g.screenChange.running()); ++i) f.step();
        ASSERT_TRUE(g.scene.built());
        EXPECT_EQ(f.stage().quality(), on ? platform::RenderQuality::High : platform::RenderQuality::Low);
        f.start();
        f.stage().keyDown(80);
        f.press(on ? "option1_low" : "option1_high");
    }
}
