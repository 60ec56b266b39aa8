// Outside a race: the main menu's settings panel (the pause panel's options, worked the same way),
// quitting from the menu and from a race, restarting a paused race, and the full-screen and
// speaker icons showing their state.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/display/text_field.h"
#include "support/track_select_fixture.h"

namespace {

constexpr int kEscape = 27;

struct Menu : test::SelectFixture {
    explicit Menu(bool canQuit = true) {
        g().config.canQuit = canQuit;
        g().showMainMenu();
        step(2);
    }
    // A press and release at the centre of a child of `owner` (a path of names).
    void press(const std::shared_ptr<platform::DisplayObject>& owner, std::string_view path) {
        waitOutPressHold();
        const auto target = owner ? owner->findByPath(path) : nullptr;
        ASSERT_TRUE(target) << path;
        const platform::Rect b = target->bounds(nullptr);
        stage().pointerDown({b.x + b.width / 2, b.y + b.height / 2});
        stage().pointerUp({b.x + b.width / 2, b.y + b.height / 2});
    }
    std::string text(const std::shared_ptr<platform::DisplayObject>& owner, std::string_view name) {
        const auto field = owner ? owner->child<platform::TextField>(name) : nullptr;
        return field ? field->text() : "<none>";
    }
};

}  // namespace

TEST(SettingsPanel, TheMenusSettingsSetEveryOptionAndTheVolumesAndReachTheControls) {
    Menu f;
    auto& g = f.g();
    f.press(g.mainMenu.clip, "settings_btn");
    const auto panel = g.settingsPanel.clip;
    ASSERT_TRUE(panel);
    EXPECT_TRUE(g.mainMenu.menuPress.empty());  // the menu beneath takes nothing
    // Every row, as on the pause panel.
    const struct {
        const char* button;
        const char* field;
        const char* word;
    } presses[] = {{"option2_low", "option2_txt", "low"},
                   {"option3_none", "option3_txt", "none"},
                   {"option1_high", "option1_txt", "on"},
                   {"option4_half", "option4_txt", "half"}};
    for (const auto& p : presses) {
        f.press(panel, p.button);
        EXPECT_EQ(f.text(panel, p.field), p.word) << p.button;
        EXPECT_EQ(panel->childByName(p.button)->alpha(), 1) << p.button;
    }
    EXPECT_EQ(g.race.detailLevel, 2);
    EXPECT_EQ(g.weatherLevel, 1);
    EXPECT_EQ(g.qualityOption, 2);
    EXPECT_DOUBLE_EQ(g.controls.cameraTilt, 0.5);
    // The music slider, dragged to its left end: the menu music falls silent at once.
    const auto slider = panel->childByName("musicSlider_mc");
    const platform::Rect local = slider->bounds(slider.get());
    const auto at = [&](double x) { return slider->localToGlobal({x, local.y + local.height / 2}); };
    f.stage().pointerDown(at(40));
    f.stage().pointerMove(at(-100));
    f.stage().pointerUp(at(-100));
    EXPECT_DOUBLE_EQ(g.volumes.globalMusicLevel, 0);
    EXPECT_DOUBLE_EQ(platform::SilentAudio::levelOf(*g.musicChannel), 0);
    // The controls panel opens over it and comes back to it.
    f.press(panel, "controls_btn");
    ASSERT_TRUE(g.controlsPanel.clip);
    g.closeControlsPanel();
    EXPECT_TRUE(g.settingsPanel.clip);
    // Done: the menu is live again and shows the new music level on its knob.
    f.press(panel, "done_btn");
    EXPECT_FALSE(g.settingsPanel.clip);
    EXPECT_FALSE(g.mainMenu.menuPress.empty());
    EXPECT_DOUBLE_EQ(g.mainMenu.clip->findByPath("volume_mc/bg/volumeBar")->x(), 10);

    // All of it is kept for the next start.
    f.start();
    EXPECT_EQ(f.g().race.detailLevel, 2);
    EXPECT_EQ(f.g().weatherLevel, 1);
    EXPECT_EQ(f.g().qualityOption, 2);
    EXPECT_DOUBLE_EQ(f.g().controls.cameraTilt, 0.5);
    EXPECT_DOUBLE_EQ(f.g().volumes.globalMusicLevel, 0);
}

TEST(SettingsPanel, EscapeClosesItAndQualityLeavesTheMenusDrawingAlone) {
    Menu f;
    auto& g = f.g();
    const auto quality = f.stage().quality();
    f.press(g.mainMenu.clip, "settings_btn");
    ASSERT_TRUE(g.settingsPanel.clip);
    f.press(g.settingsPanel.clip, "option1_low");
    EXPECT_EQ(f.stage().quality(), quality);  // the option is for races
    f.stage().keyDown(kEscape);
    f.stage().keyUp(kEscape);
    EXPECT_FALSE(g.settingsPanel.clip);
    EXPECT_FALSE(g.mainMenu.menuPress.empty());
}

TEST(Quit, TheMenusQuitEndsAtOnceAndEscapeAsksFirst) {
    {
        Menu f;
        f.press(f.g().mainMenu.clip, "quit_btn");
        EXPECT_TRUE(f.g().quitRequested());
    }
    Menu f;
    auto& g = f.g();
    f.stage().keyDown(kEscape);
    f.stage().keyUp(kEscape);
    ASSERT_TRUE(g.quitPanel.clip);
    EXPECT_FALSE(g.quitRequested());
    EXPECT_TRUE(g.mainMenu.menuPress.empty());
    // No, then escape again, then escape on the question: each time back to the menu.
    f.press(g.quitPanel.clip, "no_btn");
    EXPECT_FALSE(g.quitPanel.clip);
    EXPECT_FALSE(g.mainMenu.menuPress.empty());
    f.stage().keyDown(kEscape);
    f.stage().keyUp(kEscape);
    ASSERT_TRUE(g.quitPanel.clip);
    f.stage().keyDown(kEscape);
    f.stage().keyUp(kEscape);
    EXPECT_FALSE(g.quitPanel.clip);
    EXPECT_FALSE(g.quitRequested());
    // Yes quits.
    f.stage().keyDown(kEscape);
    f.stage().keyUp(kEscape);
    f.press(g.quitPanel.clip, "yes_btn");
    EXPECT_TRUE(g.quitRequested());
}

TEST(Quit, WhereTheGameCannotEndItselfThereIsNoQuit) {
    Menu f(false);
    auto& g = f.g();
    EXPECT_FALSE(g.mainMenu.clip->childByName("quit_btn")->visible());
    f.stage().keyDown(kEscape);
    f.stage().keyUp(kEscape);
    EXPECT_FALSE(g.quitPanel.clip);
}

TEST(Quit, ClosingTheWindowDuringARaceAsksAndTheRaceWaitsPaused) {
    test::RaceFixture f;
    f.start();
    f.step(5);
    auto& g = f.g();
    EXPECT_FALSE(g.quitOrAsk());
    EXPECT_TRUE(g.pausePanel);
    ASSERT_TRUE(g.quitPanel.clip);
    EXPECT_FALSE(g.quitOrAsk());  // asked already
    const auto no = g.quitPanel.clip->childByName("no_btn");
    const platform::Rect b = no->bounds(nullptr);
    f.stage().pointerDown({b.x + b.width / 2, b.y + b.height / 2});
    EXPECT_FALSE(g.quitPanel.clip);
    EXPECT_TRUE(g.pausePanel);  // still paused, the race as it was
    EXPECT_FALSE(g.quitRequested());
    // Not racing (the menus): the window closes at once.
    test::SelectFixture menus;
    EXPECT_TRUE(menus.g().quitOrAsk());
}

TEST(Restart, ThePausePanelRestartsTheSameTrackAndABetIsLost) {
    for (const bool betOn : {false, true}) {
        test::RaceFixture f(1);
        auto& g = f.g();
        g.progress.moneyTotal = 1000;
        if (betOn) {
            g.bet.betRival = "bruise lee";
            g.bet.betAmount = 200;
        }
        f.start();
        f.step(60);
        ASSERT_GT(g.track.elapsedSeconds, 0);
        f.stage().keyDown(80);
        f.stage().keyUp(80);
        ASSERT_TRUE(g.pausePanel);
        const auto restart = g.pausePanel.clip->childByName("restart_btn");
        ASSERT_TRUE(restart);
        const platform::Rect b = restart->bounds(nullptr);
        f.stage().pointerDown({b.x + b.width / 2, b.y + b.height / 2});
        EXPECT_FALSE(g.pausePanel);
        for (int i = 0; i < 90 && g.race.racePhase != game::RacePhase::Start; ++i) f.step();
        ASSERT_EQ(g.race.racePhase, game::RacePhase::Start) << "a new countdown";
        EXPECT_EQ(g.track.currentTrack, 1);
        EXPECT_EQ(g.track.elapsedSeconds, 0);
        EXPECT_EQ(g.rider.speed, 0);
        EXPECT_EQ(g.currentScreen, game::Screen::Play);
        EXPECT_EQ(g.progress.moneyTotal, betOn ? 800 : 1000) << "the stake is lost on a restart";
        EXPECT_TRUE(g.bet.betRival.empty());
        EXPECT_EQ(g.bet.betAmount, 0);
    }
}

TEST(DisplayToggles, TheFullScreenAndSpeakerIconsShowTheirState) {
    Menu f;
    auto& g = f.g();
    const auto icon = std::dynamic_pointer_cast<platform::Clip>(g.mainMenu.clip->findByPath("fullScreen_btn/icon_mc"));
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->currentLabel(), "enter");
    f.stage().displayStateChanged(platform::DisplayState::FullScreen);
    f.step();
    EXPECT_EQ(icon->currentLabel(), "leave");
    f.stage().displayStateChanged(platform::DisplayState::Normal);
    f.step();
    EXPECT_EQ(icon->currentLabel(), "enter");

    const auto speaker = std::dynamic_pointer_cast<platform::Clip>(g.mainMenu.clip->findByPath("volume_mc/speaker_mc"));
    ASSERT_TRUE(speaker);
    EXPECT_EQ(speaker->currentLabel(), "on");
    for (int i = 0; i < 12; ++i) g.stepMenuVolume(-1);
    EXPECT_EQ(speaker->currentLabel(), "off");
    g.stepMenuVolume(+1);
    EXPECT_EQ(speaker->currentLabel(), "on");

    // The race's button too.
    test::RaceFixture race;
    const auto raceIcon = race.g().scene.fullScreenButton->child<platform::Clip>("icon_mc");
    ASSERT_TRUE(raceIcon);
    race.stage().displayStateChanged(platform::DisplayState::FullScreen);
    race.step();
    EXPECT_EQ(raceIcon->currentLabel(), "leave");
}
