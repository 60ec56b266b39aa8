// The controller and the touch controls read as keys, and the key bindings with their conflicts.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/display/pad_controls.h"
#include "platform/display/touch_reach.h"
#include "shell/help_keys.h"
#include "shell/key_bindings.h"
#include "shell/pad_input.h"
#include "shell/touch_controls.h"
#include "platform/display/text_field.h"
#include "support/race_fixture.h"
#include "support/track_select_fixture.h"

namespace {

using platform::PadAxis;
using platform::PadButton;
using platform::PadControl;
using game::PadInput;
using game::RaceRole;

// Every key change a device sends, in order: +code for down, -code for up.
struct KeyLog {
    std::vector<int> changes;
    std::function<void(int, bool)> sink() {
        return [this](int code, bool down) { changes.push_back(down ? code : -code); };
    }
    std::vector<int> take() { return std::exchange(changes, {}); }
};

struct Pad {
    KeyLog log;
    game::KeyBindings keys;
    PadInput pad{log.sink()};
    explicit Pad(PadInput::Mode mode = PadInput::Mode::Race) {
        pad.added(1);
        pad.setMode(mode, keys);
    }
    void set(PadControl c, double v, int id = 1) { pad.change(id, c, v, keys); }
};

TEST(PadInput, SticksCountPastTheDeadZoneAndTriggersPastTheirThreshold) {
    const struct {
        PadControl control;
        double value;
        std::vector<int> keys;  // what the race sees
    } cases[] = {
        {PadControl::axis(PadAxis::LeftX), -0.30, {}},
        {PadControl::axis(PadAxis::LeftX), -PadInput::kStickDeadZone, {}},
        {PadControl::axis(PadAxis::LeftX), -0.40, {65}},
        {PadControl::axis(PadAxis::LeftX), 0.90, {68}},
        {PadControl::axis(PadAxis::TriggerRight), 0.25, {}},
        {PadControl::axis(PadAxis::TriggerRight), PadInput::kTriggerThreshold, {}},
        {PadControl::axis(PadAxis::TriggerRight), 0.35, {87}},
        {PadControl::axis(PadAxis::TriggerLeft), 1.0, {83}},
        {PadControl::button(PadButton::A), 1, {87}},
        {PadControl::button(PadButton::B), 1, {83}},
        {PadControl::button(PadButton::X), 1, {32}},
        {PadControl::button(PadButton::LeftShoulder), 1, {32}},
        {PadControl::button(PadButton::RightShoulder), 1, {32}},
        {PadControl::button(PadButton::DpadLeft), 1, {65}},
        {PadControl::button(PadButton::DpadRight), 1, {68}},
        {PadControl::button(PadButton::Start), 1, {80}},
        {PadControl::button(PadButton::Y), 1, {}},
    };
    for (const auto& c : cases) {
        Pad p;
        p.set(c.control, c.value);
        EXPECT_EQ(p.log.take(), c.keys) << platform::padControlName(c.control) << " " << c.value;
    }
    // Back inside the dead zone lets go; a second source of the same key holds it.
    Pad p;
    p.set(PadControl::axis(PadAxis::LeftX), -0.8);
    p.set(PadControl::button(PadButton::DpadLeft), 1);
    p.set(PadControl::axis(PadAxis::LeftX), -0.2);
    EXPECT_EQ(p.log.take(), std::vector<int>{65});
    p.set(PadControl::button(PadButton::DpadLeft), 0);
    EXPECT_EQ(p.log.take(), std::vector<int>{-65});
}

TEST(PadInput, TheFirstControllerThatMovesPlaysUntilItIsUnplugged) {
    Pad p;
    p.pad.added(2);
    p.set(PadControl::axis(PadAxis::LeftX), 0.2, 2);  // inside the dead zone: not a move
    EXPECT_EQ(p.pad.playingPad(), -1);
    p.set(PadControl::axis(PadAxis::TriggerRight), 1, 2);
    EXPECT_EQ(p.pad.playingPad(), 2);
    p.set(PadControl::button(PadButton::A), 1, 1);  // the other one is ignored
    EXPECT_EQ(p.log.take(), std::vector<int>{87});
    p.pad.removed(2);  // what it held is let go
    EXPECT_EQ(p.log.take(), std::vector<int>{-87});
    EXPECT_EQ(p.pad.playingPad(), -1);
    p.set(PadControl::button(PadButton::B), 1, 1);
    EXPECT_EQ(p.pad.playingPad(), 1);
    EXPECT_EQ(p.log.take(), std::vector<int>{83});
}

TEST(PadInput, MenusGetArrowsEnterAndEscapeAndRemappedKeysAreSentInARace) {
    Pad menu(PadInput::Mode::Menu);
    menu.set(PadControl::button(PadButton::DpadDown), 1);
    menu.set(PadControl::axis(PadAxis::LeftX), 0.9);
    menu.set(PadControl::button(PadButton::A), 1);
    menu.set(PadControl::button(PadButton::B), 1);
    EXPECT_EQ(menu.log.take(), (std::vector<int>{40, 39, 13, 27}));

    Pad race;
    ASSERT_EQ(race.keys.assign(0, 74), "");  // J steers left
    race.set(PadControl::button(PadButton::DpadLeft), 1);
    EXPECT_EQ(race.log.take(), std::vector<int>{74});
}

TEST(PadInput, AModeChangeLetsGoAndOnlyHeldDrivingControlsPressAgain) {
    Pad p;
    p.set(PadControl::axis(PadAxis::TriggerRight), 1);
    p.set(PadControl::button(PadButton::Start), 1);
    EXPECT_EQ(p.log.take(), (std::vector<int>{87, 80}));
    p.pad.setMode(PadInput::Mode::Paused, p.keys);  // the pause panel is up
    EXPECT_EQ(p.log.take(), (std::vector<int>{-80, -87}));
    p.set(PadControl::button(PadButton::Start), 0);
    p.set(PadControl::button(PadButton::Start), 1);  // a new press resumes
    EXPECT_EQ(p.log.take(), (std::vector<int>{-80, 80}));
    p.pad.setMode(PadInput::Mode::Race, p.keys);
    // The trigger still held accelerates again; Start, held through the change, does not pause.
    EXPECT_EQ(p.log.take(), (std::vector<int>{-80, 87}));
}

TEST(KeyBindings, DefaultsAreTheClassicKeysAndConflictsAreRefused) {
    game::KeyBindings keys;
    const std::pair<int, RaceRole> defaults[] = {
        {65, RaceRole::Left},   {37, RaceRole::Left},  {68, RaceRole::Right},      {39, RaceRole::Right},
        {87, RaceRole::Accelerate}, {38, RaceRole::Accelerate}, {83, RaceRole::Brake}, {40, RaceRole::Brake},
        {32, RaceRole::Nitro},  {88, RaceRole::Nitro}, {78, RaceRole::Nitro},      {80, RaceRole::Pause},
        {27, RaceRole::Pause},  {69, RaceRole::Exit},  {74, RaceRole::None},       {13, RaceRole::None},
    };
    for (const auto& [code, role] : defaults) EXPECT_EQ(keys.roleOf(code), role) << code;

    EXPECT_EQ(keys.assign(0, 68), "D is already steer right");
    EXPECT_EQ(keys.assign(4, 32), "SPACE is already nitro / reset");
    EXPECT_EQ(keys.assign(0, 250), "that key cannot be used");
    EXPECT_EQ(keys, game::KeyBindings());  // refusals change nothing
    EXPECT_EQ(keys.assign(0, 65), "");     // its own key again is no conflict
    EXPECT_EQ(keys.assign(0, 74), "");
    EXPECT_EQ(keys.roleOf(74), RaceRole::Left);
    EXPECT_EQ(keys.roleOf(65), RaceRole::None);
    EXPECT_EQ(keys.firstKey(RaceRole::Left), 74);
    EXPECT_EQ(keys.assign(13, 65), "");  // the freed A can go elsewhere
    keys.resetToDefaults();
    EXPECT_EQ(keys, game::KeyBindings());
}

struct TouchRace : test::RaceFixture {
    TouchRace() {
        start();
        g().controls.touch.markSeen();
        g().showTouchControls();
    }
    platform::Point centre(const char* name) {
        const platform::Rect r = g().controls.touch.clip()->childByName(name)->bounds(nullptr);
        return {r.x + r.width / 2, r.y + r.height / 2};
    }
};

TEST(TouchControls, SeveralFingersSteerAndAccelerateTogether) {
    TouchRace f;
    platform::Stage& stage = f.stage();
    ASSERT_TRUE(f.g().controls.touch.shown());
    for (const char* name : {"touch_left", "touch_right", "touch_accelerate", "touch_brake", "touch_nitro", "touch_pause"})
        EXPECT_EQ(f.g().controls.touch.clip()->childByName(name)->alpha(), game::TouchControls::kIdleAlpha) << name;

    stage.fingerDown(7, f.centre("touch_accelerate"));
    stage.fingerDown(8, f.centre("touch_left"));
    EXPECT_TRUE(f.g().rider.keyAccelerate);
    EXPECT_TRUE(f.g().rider.keyLeft);
    f.step(20);
    EXPECT_GT(f.g().rider.speed, 0);
    EXPECT_GT(f.g().rider.leanCounter, 0);
    // The steering finger slides over to the right; the throttle stays on.
    stage.fingerMove(8, f.centre("touch_right"));
    EXPECT_FALSE(f.g().rider.keyLeft);
    EXPECT_TRUE(f.g().rider.keyRight);
    EXPECT_TRUE(f.g().rider.keyAccelerate);
    // Two fingers on one control: it is held until the last one lifts.
    stage.fingerDown(9, f.centre("touch_accelerate"));
    stage.fingerUp(7, f.centre("touch_accelerate"));
    EXPECT_TRUE(f.g().rider.keyAccelerate);
    stage.fingerUp(9, f.centre("touch_accelerate"));
    EXPECT_FALSE(f.g().rider.keyAccelerate);
    // A finger off every control presses nothing.
    stage.fingerDown(10, {320, 240});
    EXPECT_FALSE(f.g().rider.keyBrake || f.g().rider.keyNitro || f.g().rider.keyAccelerate);
}

TEST(TouchControls, PauseAtTheTopPausesAndTheControlsComeOnlyAfterATouch) {
    TouchRace f;
    f.stage().fingerDown(1, f.centre("touch_pause"));
    EXPECT_TRUE(f.g().pausePanel);
    f.stage().fingerUp(1, f.centre("touch_pause"));
    f.stage().fingerDown(1, f.centre("touch_pause"));
    EXPECT_FALSE(f.g().pausePanel);

    test::RaceFixture untouched;
    untouched.start();
    EXPECT_FALSE(untouched.g().controls.touch.shown());
    untouched.stage().fingerDown(3, {570, 330});  // the first touch brings them, and presses
    EXPECT_TRUE(untouched.g().controls.touch.shown());
    EXPECT_TRUE(untouched.g().rider.keyAccelerate);
}

TEST(TouchControls, GoWhenTheRaceEndsSoThatNoneCoversTheResults) {
    TouchRace f;
    f.stage().fingerDown(7, f.centre("touch_brake"));  // a thumb stays on as the race ends
    f.g().finishRace();
    f.step(1);
    EXPECT_FALSE(f.g().controls.touch.shown());

    // A first touch after the finish brings no controls.
    test::RaceFixture untouched;
    untouched.start();
    untouched.g().finishRace();
    untouched.step(1);
    untouched.stage().fingerDown(3, {570, 330});
    EXPECT_FALSE(untouched.g().controls.touch.shown());
}

// What the device's motors were asked for: the phone's vibrations in milliseconds.
struct Motors : platform::PadRumble {
    std::vector<int> vibrations;
    int rumbles = 0;
    void rumble(int, double, int) override { ++rumbles; }
    void vibrate(int milliseconds) override { vibrations.push_back(milliseconds); }
};

// A crash shakes a phone played by touch, shortly, unless the player turned vibration off in the
// pause panel; a run never touched does not vibrate at all.
TEST(Vibration, ACrashVibratesAPhonePlayedByTouchUntilTheSettingIsOff) {
    TouchRace f;
    Motors motors;
    f.g().setPadRumble(&motors);
    f.g().rumblePad(0.8, 300);  // what a crash into a rival asks for
    f.g().rumblePad(0.4, 150);  // ... and a wall
    ASSERT_EQ(motors.vibrations.size(), 2u);
    for (const int ms : motors.vibrations) {
        EXPECT_GE(ms, 40);
        EXPECT_LE(ms, 120);
    }
    EXPECT_GT(motors.vibrations[0], motors.vibrations[1]) << "the harder crash shakes longer";
    EXPECT_EQ(motors.rumbles, 0) << "no controller plays";

    f.stage().keyDown(80);
    ASSERT_TRUE(f.g().pausePanel);
    EXPECT_EQ(f.g().pausePanel.clip->child<platform::TextField>("option7_txt")->text(), "on");
    f.g().onOptionPress("option7_off");
    EXPECT_FALSE(f.g().controls.vibration);
    EXPECT_EQ(f.g().pausePanel.clip->child<platform::TextField>("option7_txt")->text(), "off");
    EXPECT_EQ(f.g().pausePanel.clip->childByName("option7_off")->alpha(), 1);
    EXPECT_EQ(f.g().pausePanel.clip->childByName("option7_on")->alpha(), 0);
    f.g().rumblePad(0.8, 300);
    EXPECT_EQ(motors.vibrations.size(), 2u) << "vibration off: the phone stays still";

    test::RaceFixture untouched;
    untouched.start();
    untouched.g().setPadRumble(&motors);
    untouched.g().rumblePad(0.8, 300);
    EXPECT_EQ(motors.vibrations.size(), 2u) << "a run played by keys does not vibrate";
}

// The smallest hit area of the pressables inside `panel`, in stage units, at the reach a finger
// has at the smallest phone (44 CSS px with the 480-unit stage 390 CSS px tall).
double smallestHitArea(platform::Stage& stage, const platform::DisplayObject& panel, std::vector<std::string>* names = nullptr) {
    constexpr double kPhoneReach = 44 / (390.0 / 480);
    stage.setTouchReach(kPhoneReach);
    const platform::TouchReach reach(stage);
    double smallest = 1e9;
    for (const platform::Pressable& p : reach.pressables()) {
        if (!panel.contains(p.object) || p.object == &panel) continue;
        if (const auto hit = reach.hitArea(p, kPhoneReach)) {
            smallest = std::min({smallest, hit->width, hit->height});
            if (names) names->push_back(p.name);
        }
    }
    return smallest;
}

// On a touch screen the pause, settings and controls panels come in their touch layouts, whose
// every button, slider and key cap a thumb reaches at the smallest phone; the desktop layouts
// are too tight for that.
TEST(TouchLayout, ThePanelsOfATouchScreenGiveEveryPressableAThumbsReach) {
    constexpr double kPhoneReach = 44 / (390.0 / 480);
    constexpr double kMeasureStep = 0.01;  // hit areas are measured to a thousandth of a unit on each side
    TouchRace f;
    f.stage().keyDown(80);
    ASSERT_TRUE(f.g().pausePanel);
    std::vector<std::string> names;
    EXPECT_GE(smallestHitArea(f.stage(), *f.g().pausePanel.clip, &names), kPhoneReach - kMeasureStep);
    for (const char* name : {"option2_veryLow", "option3_high", "option4_half", "option7_off", "soundSlider_mc", "musicSlider_mc",
                             "ghost_btn", "resume_btn", "exit_btn", "restart_btn", "controls_btn"})
        EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name << " is on the touch pause panel";
    f.g().openControlsPanel({});
    ASSERT_TRUE(f.g().controlsPanel.clip);
    names.clear();
    EXPECT_GE(smallestHitArea(f.stage(), *f.g().controlsPanel.clip, &names), kPhoneReach - kMeasureStep);
    EXPECT_EQ(names.size(), game::KeyBindings::kSlotCount + 2) << "every key cap, defaults and done";

    test::RaceFixture desk;
    desk.start();
    desk.stage().keyDown(80);
    ASSERT_TRUE(desk.g().pausePanel);
    EXPECT_LT(smallestHitArea(desk.stage(), *desk.g().pausePanel.clip), kPhoneReach - kMeasureStep)
        << "the desktop layout is for a pointer";
}

// The screens a race ends on, measured as a thumb meets them at the smallest phone: the race's
// results, the time-out screen and a time trial's results, each with its buttons live.
TEST(TouchLayout, TheScreensARaceEndsOnGiveEveryButtonAThumbsReach) {
    constexpr double kPhoneReach = 44 / (390.0 / 480);
    constexpr double kMeasureStep = 0.01;
    const struct {
        const char* what;
        std::function<const game::Panel&(game::Game&)> open;
        std::vector<std::string> buttons;
    } cases[] = {
        {"results", [](game::Game& g) -> const game::Panel& { g.showResults(); return g.resultsScreen; }, {"continue_btn"}},
        {"time-out screen", [](game::Game& g) -> const game::Panel& { g.showTimeOutScreen(); return g.timeOutScreen; },
         {"continue_btn"}},
        {"time-trial results", [](game::Game& g) -> const game::Panel& { g.showTimeTrialResults(); return g.resultsScreen; },
         {"again_btn", "continue_btn"}},
    };
    for (const auto& c : cases) {
        TouchRace f;
        f.g().race.racePhase = game::RacePhase::End;
        f.g().endRaceInput();
        const game::Panel& screen = c.open(f.g());
        f.step(200);  // its presentation over and its buttons live
        ASSERT_TRUE(screen.clip) << c.what;
        std::vector<std::string> names;
        EXPECT_GE(smallestHitArea(f.stage(), *screen.clip, &names), kPhoneReach - kMeasureStep) << c.what;
        for (const std::string& button : c.buttons)
            EXPECT_NE(std::find(names.begin(), names.end(), button), names.end()) << button << " on the " << c.what;
    }
}

TEST(BackKey, PausesARaceUnderWayAndLeavesOnlyFromThePausePanel) {
    test::RaceFixture f;
    f.start();
    f.ads.calls.clear();
    EXPECT_FALSE(f.stage().appKey(platform::AppKey::Back));
    EXPECT_TRUE(f.g().pausePanel) << "back pauses the race";
    EXPECT_EQ(f.ads.calls, std::vector<std::string>{}) << "and does not leave";
    // From the pause panel it leaves (the browser asks first; the desktop has nothing to lose).
    EXPECT_FALSE(f.stage().appKey(platform::AppKey::Back));
    EXPECT_EQ(f.ads.calls, std::vector<std::string>{"exit"});
}

TEST(CameraTilt, ScalesOnlyTheDrawnBank) {
    for (const double tilt : {1.0, 0.5, 0.0}) {
        test::RaceFixture f;
        f.g().controls.cameraTilt = tilt;
        f.start();
        f.stage().keyDown(38);
        f.stage().keyDown(37);
        f.step(30);
        const double bank = f.g().rider.bank;
        EXPECT_GT(bank, 10) << tilt;
        EXPECT_DOUBLE_EQ(f.g().scene.worldLayer->rotation(), bank * tilt) << tilt;
        EXPECT_DOUBLE_EQ(f.g().scene.playerBike->childByName("shadow")->rotation(), bank * tilt) << tilt;
    }
}

}  // namespace

namespace {

TEST(FocusLoss, PausesARaceAndARaceThatStartsInTheBackgroundStartsPaused) {
    {
        test::RaceFixture f;
        f.start();
        f.stage().keyDown(38);
        f.stage().deactivate();
        ASSERT_TRUE(f.g().pausePanel);
        EXPECT_FALSE(f.g().rider.keyAccelerate);  // its release will never be heard
        f.stage().activate();
        EXPECT_TRUE(f.g().pausePanel);  // still paused on return
    }
    test::RaceFixture counting;
    counting.stage().deactivate();  // during the countdown: nothing to pause yet
    EXPECT_FALSE(counting.g().pausePanel);
    counting.start();
    EXPECT_TRUE(counting.g().pausePanel);
}

// The two help screens, each opened the way the game opens it: HOW TO PLAY over the main menu, and
// the first-race help between the bet panel and the race. Each gives the panel it opened.
std::shared_ptr<platform::DisplayObject> openHowToPlay(test::SelectFixture& f) {
    f.g().showMainMenu();
    f.g().openInstructions();
    return f.g().instructionsPanel.clip;
}

std::shared_ptr<platform::DisplayObject> openFirstRaceHelp(test::SelectFixture& f) {
    f.enter();
    f.g().track.currentTrack = 11;
    f.g().career.firstRaceHelpPending = true;
    f.g().loadTrack();
    return f.g().firstRaceHelpPanel.clip;
}

}  // namespace

// The help screens show the keys as they are bound now, arrows as arrows and names as names.
TEST(HelpKeys, TheHelpScreensShowTheCurrentKeysAfterARemap) {
    const std::function<std::shared_ptr<platform::DisplayObject>(test::SelectFixture&)> opens[] = {openHowToPlay, openFirstRaceHelp};
    for (const auto& open : opens) {
        test::SelectFixture f;
        // Before a remap: the defaults.
        {
            const auto panel = open(f);
            ASSERT_TRUE(panel);
            EXPECT_EQ(panel->child<platform::TextField>("key4_txt")->text(), "W");
            EXPECT_TRUE(panel->childByName("key1_arrow")->visible());
            panel->removeFromParent();
        }
        test::SelectFixture g;
        auto& remapped = g.g().controls.keyBindings;
        ASSERT_EQ(remapped.assign(4, 73), "");  // accelerate: I for W
        ASSERT_EQ(remapped.assign(1, 74), "");  // steer left: J for the left arrow
        ASSERT_EQ(remapped.assign(0, 37), "");  // ... and the left arrow for A
        ASSERT_EQ(remapped.assign(8, 77), "");  // nitro: M for space
        ASSERT_EQ(remapped.assign(11, 8), "");  // pause: backspace for P
        const auto panel = open(g);
        ASSERT_TRUE(panel);
        const auto text = [&](int slot) { return panel->child<platform::TextField>("key" + std::to_string(slot) + "_txt"); };
        EXPECT_EQ(text(4)->text(), "I");
        EXPECT_EQ(text(1)->text(), "J");
        EXPECT_FALSE(panel->childByName("key1_arrow")->visible());  // a letter, not an arrow
        EXPECT_EQ(text(0)->text(), "LEFT");                         // a cap without an arrow names it
        EXPECT_EQ(text(8)->text(), "M");
        EXPECT_EQ(text(11)->text(), "BACKSPACE");
        EXPECT_LT(text(11)->style().size, 8);  // set small enough to stay on its cap
        // Untouched keys as they were: the right arrow still an arrow, pointing right.
        const auto right = panel->child<platform::Clip>("key3_arrow");
        ASSERT_TRUE(right);
        EXPECT_TRUE(right->visible());
        EXPECT_EQ(right->currentLabel(), "right");
        EXPECT_EQ(text(3)->text(), "");
        EXPECT_EQ(text(12)->text(), "ESC");
    }
}

// The help screens teach the controls the race will show: the keys, or the touch controls once the
// run has seen a touch. Both versions have the same button, which closes them alike.
TEST(HelpControls, ATouchScreenGetsTheTouchVersionOfEachHelpScreen) {
    const struct {
        const char* what;
        std::function<std::shared_ptr<platform::DisplayObject>(test::SelectFixture&)> open;
        const char* button;
        std::function<bool(test::SelectFixture&)> shown;
    } screens[] = {
        {"how to play", openHowToPlay, "close_btn", [](test::SelectFixture& f) { return f.g().instructionsPanel.clip != nullptr; }},
        {"first-race help", openFirstRaceHelp, "continue_btn", [](test::SelectFixture& f) { return static_cast<bool>(f.g().firstRaceHelpPanel); }},
    };
    for (const auto& screen : screens)
        for (const bool touch : {false, true}) {
            SCOPED_TRACE(std::string(screen.what) + (touch ? " on a touch screen" : " with keys"));
            test::SelectFixture f;
            if (touch) {  // a touch anywhere, before the screen opens
                f.stage().fingerDown(1, {636, 476});
                f.stage().fingerUp(1, {636, 476});
            }
            EXPECT_EQ(f.g().controls.touch.seen(), touch);
            EXPECT_EQ(nlohmann::json::parse(f.g().stateDump())["helpControls"], "");
            const auto panel = screen.open(f);
            ASSERT_TRUE(panel);
            EXPECT_EQ(game::helpControlsOf(*panel), touch ? game::HelpControls::Touch : game::HelpControls::Keys);
            EXPECT_EQ(nlohmann::json::parse(f.g().stateDump())["helpControls"], touch ? "touch" : "keys");
            // The keys version has its key caps, the touch version none.
            EXPECT_EQ(panel->childByName("key4_txt") != nullptr, !touch);
            // Its button closes it, by tap or click.
            f.step(20);
            const auto button = panel->childByName(screen.button);
            ASSERT_TRUE(button);
            const platform::Rect r = button->bounds(nullptr);
            const platform::Point p{r.x + r.width / 2, r.y + r.height / 2};
            f.stage().pointerDown(p, touch);
            f.stage().pointerUp(p, touch);
            f.step(20);
            EXPECT_FALSE(screen.shown(f));
        }
}

TEST(HelpControls, ArtWithoutATouchVersionFallsBackToTheKeys) {
    test::SelectFixture f;
    const auto panel = game::makeHelpPanel(f.runtime.clips(), "CreditsPanel", game::HelpControls::Touch, f.g().controls.keyBindings);
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->className(), "CreditsPanel");
    EXPECT_EQ(game::helpControlsOf(*panel), game::HelpControls::Keys);
    EXPECT_EQ(game::helpControlsFor(true), game::HelpControls::Touch);
    EXPECT_EQ(game::helpControlsFor(false), game::HelpControls::Keys);
}
