// The keyboard and controller focus on each screen: where it starts, the order the arrows take it
// through, what enter and escape do, and that keys without the focus shown do what they did.

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "support/race_fixture.h"
#include "support/track_select_fixture.h"

namespace {

constexpr int kLeft = 37, kUp = 38, kRight = 39, kDown = 40, kEnter = 13, kSpace = 32, kEscape = 27;

void tap(platform::Stage& stage, int keyCode) {
    stage.keyDown(keyCode);
    stage.keyUp(keyCode);
}

// The names the focus visits for a run of arrow keys (the first one only shows it).
std::vector<std::string> visits(game::Game& g, platform::Stage& stage, const std::vector<int>& keys) {
    std::vector<std::string> seen;
    for (int key : keys) {
        tap(stage, key);
        seen.push_back(g.focus.focused());
    }
    return seen;
}

struct Menu : test::SelectFixture {
    Menu() {
        g().showMainMenu();
        step(2);
    }
};

TEST(Focus, MainMenuStartsOnPlayAndTheArrowsGoDownTheButtons) {
    Menu f;
    auto& g = f.g();
    EXPECT_EQ(g.focus.focused(), "");
    // While hidden, enter and space do nothing on the bare menu.
    tap(f.stage(), kEnter);
    tap(f.stage(), kSpace);
    EXPECT_FALSE(g.screenChange.transition1);
    EXPECT_EQ(visits(g, f.stage(), {kDown, kDown, kDown, kUp, kUp, kUp}),
              (std::vector<std::string>{"play_btn", "instructions_btn", "credits_btn", "instructions_btn", "play_btn", "controls_btn"}));
    EXPECT_EQ(visits(g, f.stage(), {kRight, kLeft}), (std::vector<std::string>{"fullScreen_btn", "controls_btn"}));
    // The pointer hides it; the next arrow shows it where it was.
    f.stage().pointerMove({20, 200});
    EXPECT_EQ(g.focus.focused(), "");
    tap(f.stage(), kDown);
    EXPECT_EQ(g.focus.focused(), "controls_btn");
}

TEST(Focus, EnterPressesTheFocusedButtonAndEscapeClosesThePanelItOpened) {
    Menu f;
    auto& g = f.g();
    tap(f.stage(), kDown);
    tap(f.stage(), kDown);
    tap(f.stage(), kEnter);
    ASSERT_TRUE(g.instructionsPanel.clip);
    EXPECT_EQ(g.currentScreen, game::Screen::Instructions);
    EXPECT_EQ(g.focus.focused(), "close_btn");  // the panel's own focus, shown at once
    tap(f.stage(), kEscape);
    f.step(30);
    EXPECT_FALSE(g.instructionsPanel.clip);
    EXPECT_EQ(g.focus.focused(), "instructions_btn");  // back where it was
    tap(f.stage(), kUp);
    tap(f.stage(), kEnter);
    EXPECT_TRUE(g.screenChange.transition1);  // play
}

TEST(Focus, SelectionScreenStartsOnTheFirstOpenTrackThenTheLastRacedAndItsPanelsOnTheirMainAction) {
    test::SelectFixture f;
    f.enter();
    auto& g = f.g();
    tap(f.stage(), kRight);
    EXPECT_EQ(g.focus.focused(), "city2_btn/B");  // slot 11, the first open track
    tap(f.stage(), kEnter);
    ASSERT_EQ(g.trackSelect->panel, game::TrackSelectPanel::Bet);
    const std::string main = g.focus.focused();
    EXPECT_TRUE(main == "ch_none/proceed_btn" || main == "pass_btn") << main;
    tap(f.stage(), kEscape);  // closes the panel, back on the track
    EXPECT_EQ(g.trackSelect->panel, game::TrackSelectPanel::None);
    EXPECT_EQ(g.focus.focused(), "city2_btn/B");

    // Another visit with slot 13 last raced starts there.
    g.track.currentTrack = 13;
    f.enter();
    tap(f.stage(), kDown);
    EXPECT_EQ(g.focus.focused(), "city4_btn/B");
    // Every track and side button can be reached from there by the arrows alone.
    std::set<std::string> reached{g.focus.focused()};
    std::vector<std::string> todo{g.focus.focused()};
    while (!todo.empty()) {
        const std::string from = todo.back();
        todo.pop_back();
        for (int key : {kRight, kDown, kLeft, kUp}) {
            g.focus.focusOn(from);
            tap(f.stage(), key);
            if (reached.insert(g.focus.focused()).second) todo.push_back(g.focus.focused());
        }
    }
    for (const auto& n : g.focus.focusable()) EXPECT_TRUE(reached.count(n)) << n;
    EXPECT_GE(reached.size(), 18u);  // fifteen tracks, upgrades, rivals, menu
    tap(f.stage(), kEscape);
    EXPECT_TRUE(g.screenChange.transition1);
}

struct Paused : test::RaceFixture {
    Paused() {
        start();
        stage().keyDown(80);
        stage().keyUp(80);
    }
};

TEST(Focus, PausePanelStartsOnResumeAndKeysWithoutTheFocusStillResume) {
    {
        Paused f;
        tap(f.stage(), kSpace);  // focus hidden: space resumes, as it always did
        EXPECT_FALSE(f.g().pausePanel);
    }
    Paused f;
    auto& g = f.g();
    tap(f.stage(), kDown);
    EXPECT_EQ(g.focus.focused(), "resume_btn");
    EXPECT_FALSE(g.rider.keyBrake);  // the arrow went to the focus, not to the rider
    tap(f.stage(), kLeft);
    EXPECT_EQ(g.focus.focused(), "exit_btn");
    // Up from exit reaches the sliders; left turns the focused slider down a tenth.
    tap(f.stage(), kUp);
    const std::string slider = g.focus.focused();
    ASSERT_TRUE(slider == "soundSlider_mc" || slider == "musicSlider_mc") << slider;
    const double before = slider == "soundSlider_mc" ? g.volumes.globalSoundLevel : g.volumes.globalMusicLevel;
    tap(f.stage(), kLeft);
    const double after = slider == "soundSlider_mc" ? g.volumes.globalSoundLevel : g.volumes.globalMusicLevel;
    EXPECT_NEAR(after, before - 0.1, 0.06);
    tap(f.stage(), kEscape);  // back: resume
    EXPECT_FALSE(g.pausePanel);
}

TEST(Focus, ControlsPanelRemapsAKeyRefusingOneInUse) {
    Paused f;
    auto& g = f.g();
    const auto controls = g.pausePanel.clip->childByName("controls_btn");
    ASSERT_TRUE(controls);
    const platform::Rect r = controls->bounds(nullptr);
    f.stage().pointerDown({r.x + r.width / 2, r.y + r.height / 2});
    ASSERT_TRUE(g.controlsPanel.clip);
    tap(f.stage(), kDown);
    EXPECT_EQ(g.focus.focused(), "key0_btn");
    EXPECT_EQ(visits(g, f.stage(), {kRight, kDown, kLeft}), (std::vector<std::string>{"key1_btn", "key3_btn", "key2_btn"}));
    tap(f.stage(), kUp);
    tap(f.stage(), kEnter);  // steer left, first key: waits for a key
    EXPECT_EQ(g.controlsPanel.waitingSlot, 0);
    tap(f.stage(), 68);  // D steers right: refused, still waiting
    EXPECT_EQ(g.controlsPanel.message, "D is already steer right: try another");
    EXPECT_EQ(g.controlsPanel.waitingSlot, 0);
    EXPECT_FALSE(g.rider.keyRight);
    tap(f.stage(), 80);  // P pauses: refused too, and it does not resume the race under the panel
    EXPECT_TRUE(g.pausePanel);
    tap(f.stage(), 74);
    EXPECT_EQ(g.controlsPanel.waitingSlot, -1);
    EXPECT_EQ(g.controlsPanel.message, "STEER LEFT: J");
    EXPECT_EQ(g.controls.keyBindings.roleOf(74), game::RaceRole::Left);
    tap(f.stage(), kEscape);  // closes the panel; the pause panel's keys are back
    EXPECT_FALSE(g.controlsPanel.clip);
    tap(f.stage(), 80);
    EXPECT_FALSE(g.pausePanel);
    f.stage().keyDown(74);
    f.step(3);
    EXPECT_TRUE(g.rider.keyLeft);
    EXPECT_GT(g.rider.leanCounter, 0);
}

}  // namespace

// Escape goes back on every screen and panel that has a back, with the focus never shown (a
// mouse player), and so does the controller's B.
TEST(Focus, EscapeGoesBackWithTheFocusHiddenOnEveryScreenThatHasOne) {
    using Check = std::function<bool(game::Game&)>;
    const struct {
        const char* what;
        std::function<void(test::SelectFixture&)> open;
        Check wentBack;
    } selectCases[] = {
        {"map", [](test::SelectFixture&) {}, [](game::Game& g) { return g.screenChange.transition1 != nullptr; }},
        {"instructions",
         [](test::SelectFixture& f) {
             f.g().trackSelect.reset();
             f.g().showMainMenu();
             f.g().openInstructions();
         },
         [](game::Game& g) { return g.instructionsPanel.handlers.empty(); }},
        {"credits",
         [](test::SelectFixture& f) {
             f.g().trackSelect.reset();
             f.g().showMainMenu();
             f.g().openCredits();
         },
         [](game::Game& g) { return g.creditsPanel.handlers.empty(); }},
        {"bet", [](test::SelectFixture& f) { f.g().track.currentTrack = 11, f.g().openBetPanel(); },
         [](game::Game& g) { return g.trackSelect->panel == game::TrackSelectPanel::None; }},
        {"unlock",
         [](test::SelectFixture& f) {
             f.g().progress.moneyTotal = 100000;
             f.g().track.currentTrack = 1;
             f.g().openUnlockPanel();
         },
         [](game::Game& g) { return g.trackSelect->panel == game::TrackSelectPanel::None; }},
        {"upgrades", [](test::SelectFixture& f) { f.g().openUpgradePanel(); },
         [](game::Game& g) { return g.trackSelect->panel == game::TrackSelectPanel::None; }},
        {"rivals", [](test::SelectFixture& f) { f.g().openRivalsList(); },
         [](game::Game& g) { return g.trackSelect->panel == game::TrackSelectPanel::None; }},
    };
    for (const auto& c : selectCases) {
        for (const bool pad : {false, true}) {
            test::SelectFixture f;
            f.enter();
            c.open(f);
            f.step(20);
            f.stage().pointerMove({1, 1});  // the mouse: the focus stays hidden
            ASSERT_FALSE(c.wentBack(f.g())) << c.what;
            ASSERT_EQ(f.g().focus.focused(), "") << c.what;
            if (pad) {
                const auto b = platform::PadControl::button(platform::PadButton::B);
                f.stage().padAdded(0);
                f.stage().padChange(0, b, 1);
                f.stage().padChange(0, b, 0);
            } else {
                tap(f.stage(), kEscape);
            }
            f.step(2);
            EXPECT_TRUE(c.wentBack(f.g())) << c.what << (pad ? " (controller B)" : " (escape)");
        }
    }

    // The race's screens: the time-out screen and the results go back to the map.
    const struct {
        const char* what;
        std::function<void(game::Game&)> open;
    } raceCases[] = {
        {"time-out screen", [](game::Game& g) { g.showTimeOutScreen(); }},
        {"results", [](game::Game& g) { g.showResults(); }},
    };
    for (const auto& c : raceCases) {
        test::RaceFixture f;
        f.start();
        f.g().race.racePhase = game::RacePhase::End;
        f.g().endRaceInput();
        c.open(f.g());
        f.step(200);
        f.stage().pointerMove({1, 1});
        ASSERT_FALSE(f.g().screenChange.transition1) << c.what;
        tap(f.stage(), kEscape);
        EXPECT_TRUE(f.g().screenChange.transition1) << c.what;
    }
}

TEST(Focus, TheFrameIsNotDrawnOverAScreenChangeNorCutAtTheWindowsEdge) {
    Menu f;
    auto& g = f.g();
    const auto highlight = [&]() -> std::shared_ptr<platform::DisplayObject> {
        for (const auto& child : f.stage().children())
            if (child->name() == "focusHighlight") return child;
        return nullptr;
    };
    // On the speaker in the top-left corner: every corner's glow stays on the stage.
    tap(f.stage(), kDown);
    g.focus.focusOn("volume_mc");
    ASSERT_EQ(g.focus.focused(), "volume_mc");
    f.step();
    ASSERT_TRUE(highlight());
    for (const char* corner : {"topLeft", "topRight", "bottomRight", "bottomLeft"}) {
        const auto c = highlight()->childByName(corner);
        ASSERT_TRUE(c) << corner;
        EXPECT_GE(c->x(), 8) << corner;
        EXPECT_GE(c->y(), 8) << corner;
        EXPECT_LE(c->x(), 632) << corner;
        EXPECT_LE(c->y(), 472) << corner;
    }
    // Play pressed from the focus: while the transitions run, no frame is drawn over them.
    g.focus.focusOn("play_btn");
    tap(f.stage(), kEnter);
    ASSERT_TRUE(g.screenChange.running());
    int framesShown = 0;
    for (int i = 0; i < 200 && g.screenChange.running(); ++i) {
        f.step();
        if (g.screenChange.running() && highlight() && highlight()->visible()) ++framesShown;
    }
    EXPECT_EQ(framesShown, 0);
    // On the selection screen, the next arrow shows it again.
    f.step(90);
    tap(f.stage(), kRight);
    EXPECT_NE(g.focus.focused(), "");
    ASSERT_TRUE(highlight());
    EXPECT_TRUE(highlight()->visible());
}
