// Start-up, the screen changes, the main menu with its volume control and panels, and the script
// lines that work menus by name.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "platform/display/pressables.h"
#include "shell/script_runner.h"
#include "support/race_fixture.h"

namespace {

namespace fs = std::filesystem;

// A game at start-up with `jobs` loading jobs of `bytes` bytes each queued before it is made.
struct FrontDoor {
    // Declared before the game, as are audio and ads, so that all three outlive it: members are
    // destroyed in reverse order. The game records its sounds and ad calls in these very objects,
    // which is how the tests below can read them.
    platform::Runtime runtime{platform::Clock::Mode::Virtual, test::gameArt(), 7};
    platform::SilentAudio audio;
    test::RecordingAdService ads;
    fs::path dir;
    std::unique_ptr<game::Game> game;

    // The loader finishes one job a frame in these tests, so the defaults of 4 jobs of 100 bytes
    // give 25, 50, 75 and 100 percent after frames 1 to 4. The jobs do nothing; their byte counts
    // alone move the percentage.
    explicit FrontDoor(int jobs = 4, std::uint64_t bytes = 100) {
        static int serial = 0;
        // The process id keeps test programs running side by side apart, and the serial does the
        // same for several fixtures within one process. The first fixture of a process gets serial
        // 1.
        dir = fs::temp_directory_path() / ("motorcycle-frontdoor-" + std::to_string(::getpid()) + "-" + std::to_string(++serial));
        // A directory left by an earlier process with the same id would otherwise be loaded as
        // this game's career.
        fs::remove_all(dir);
        for (int i = 0; i < jobs; ++i) runtime.loader().add("job", bytes, [] {});
        game = std::make_unique<game::Game>(runtime, audio, ads);
        // Setting this after construction is early enough, because the save is read while the game
        // is stepped towards the main menu. It has to be done before the first step.
        game->config.saveDir = dir.string();
    }
    ~FrontDoor() {
        // The game goes before its save directory, so that no live game still uses the files being
        // removed.
        game.reset();
        fs::remove_all(dir);
    }
    game::Game& g() { return *game; }
    platform::Stage& stage() { return runtime.stage(); }
    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) runtime.step();
    }
    // Steps until `done` holds; fails the test after `limit` frames.
    template <class Done>
    void stepUntil(Done done, int limit = 600) {
        // The condition is tested before each step, so nothing is stepped when it already holds,
        // and the loop stops on the very frame that makes it true. Tests rely on this to look at
        // the state of that frame.
        for (int i = 0; i < limit && !done(); ++i) step();
        // A failed ASSERT returns from this function but not from the test that called it. The
        // caller runs on, with the failure recorded.
        ASSERT_TRUE(done()) << "not reached in " << limit << " frames";
    }
    void toMainMenu() {
        stepUntil([&] { return g().mainMenu.clip != nullptr; });
    }
    // The stage centre of a child of the main menu (a path like "volume_mc/bg").
    platform::Point centreOf(const platform::DisplayObject& object) {
        // Bounds taken against no parent are in stage coordinates, the same ones that pointerDown
        // expects. They are read at the moment of the call, so an object that is still moving must
        // be measured right before the press.
        const platform::Rect r = object.bounds(nullptr);
        return {r.x + r.width / 2, r.y + r.height / 2};
    }
    // A press as a player makes it: after the moment in which a panel that has just closed lets
    // no press through.
    void pressMenu(std::string_view path) {
        // Waits at most 60 frames and then presses anyway, so a hold that never ended would show
        // up as a press without effect and not as a hang.
        for (int i = 0; i < 60 && stage().pressesHeld(); ++i) step();
        // The main menu must be up: its clip is used here without a check. The path is looked up
        // after the wait, since the steps above may have changed the menu.
        const auto child = g().mainMenu.clip->findByPath(path);
        ASSERT_TRUE(child) << path;
        const platform::Point p = centreOf(*child);
        stage().pointerDown(p);
        stage().pointerUp(p);
    }
    // Counts over the whole life of the fixture, as the record of played sounds is not cleared
    // between steps. An expected 1 therefore also says that the cue did not sound earlier.
    int plays(std::string_view cue) const {
        int n = 0;
        for (const auto& p : audio.played()) n += p.cue == cue;
        return n;
    }
};

}  // namespace

TEST(StartUp, PreloaderFollowsTheBytesLoadedThenTheIntroThenTheMainMenu) {
    // 400 bytes in four equal jobs: three frames show the preloader at 25, 50 and 75 percent, and
    // the fourth completes the load.
    FrontDoor f(4, 100);
    auto& g = f.g();
    // The screen is already MainMenu while the menu itself does not exist yet, so currentScreen
    // cannot tell whether the menu is up. The tests wait for mainMenu.clip instead.
    EXPECT_EQ(g.currentScreen, game::Screen::MainMenu);  // from construction on
    EXPECT_EQ(g.startup.appState, 0);
    EXPECT_EQ(f.ads.calls, (std::vector<std::string>{"attachToStage", "initialise", "setBannerPosition CT"}));

    std::vector<std::string> percents;
    for (int frame = 1; frame <= 3; ++frame) {
        f.step();
        ASSERT_TRUE(g.startup.preloader) << frame;
        percents.push_back(g.startup.preloader->child<platform::TextField>("percent_txt")->text());
        // The bar is scaled by the whole percentage, not by the exact share of bytes: 25 percent
        // gives a scale of 0.25.
        EXPECT_DOUBLE_EQ(g.startup.preloader->childByName("loadBar_mc")->scaleX(), g.startup.loadPercent / 100.0);
    }
    EXPECT_EQ(percents, (std::vector<std::string>{"25%", "50%", "75%"}));
    EXPECT_FALSE(g.startup.preloader->childByName("play_btn")->visible());

    // The last job completes the load between frames: the preloader goes, the game clip plays
    // on to its frame 4, and the frame's loader step starts the intro and removes itself.
    f.step();
    EXPECT_EQ(g.startup.loadPercent, 100);
    EXPECT_FALSE(g.startup.preloader);
    EXPECT_EQ(g.startup.appState, 1);
    ASSERT_TRUE(g.startup.intro);
    EXPECT_EQ(g.root->currentFrame(), 4);
    EXPECT_FALSE(g.root->isPlaying());

    f.toMainMenu();
    EXPECT_FALSE(g.startup.intro);
    EXPECT_EQ(g.currentScreen, game::Screen::MainMenu);
    // This has to be an ASSERT: the search below is dereferenced without a check and needs at
    // least one entry to find.
    ASSERT_EQ(f.plays("MenuMusic"), 1);
    const auto music = std::find_if(f.audio.played().begin(), f.audio.played().end(), [](const auto& p) { return p.cue == "MenuMusic"; });
    EXPECT_DOUBLE_EQ(music->startMs, 1);
    EXPECT_EQ(music->loops, platform::AudioDevice::kLoopForever);
    EXPECT_TRUE(fs::exists(f.dir));  // the career was loaded (a first save written)
}

TEST(StartUp, EverythingLoadedAtOnceShowsNoPreloaderAndTheIntroStartsNextFrame) {
    // With no jobs there is nothing to load, so the preloader never appears. The load is then
    // found complete within the first frame, and the intro comes one frame later than appState 1,
    // whereas a load ending after the fourth job above gets both in the same step.
    FrontDoor f(0);
    f.step();
    EXPECT_FALSE(f.g().startup.preloaderShown);
    EXPECT_EQ(f.g().startup.appState, 1);
    EXPECT_FALSE(f.g().startup.intro);
    f.step();
    EXPECT_TRUE(f.g().startup.intro);
}

TEST(StartUp, PercentagesAreWholeNumbersWithTheFractionCut) {
    FrontDoor f(3, 1);
    std::vector<int> seen;
    for (int i = 0; i < 3; ++i) {
        f.step();
        seen.push_back(f.g().startup.loadPercent);
    }
    // One byte of three is 33.3 percent and two are 66.7, so the second value tells cutting from
    // rounding, which would give 67.
    EXPECT_EQ(seen, (std::vector<int>{33, 66, 100}));
}

TEST(StartUp, AFailingLoadJobIsReportedAndTheGameStillComesUp) {
    platform::Runtime runtime{platform::Clock::Mode::Virtual, test::gameArt(), 7};
    // The loader is tested on its own here, without a game. It has to catch the exception, because
    // one that escaped from step would end the test at that call.
    runtime.loader().add("broken", 10, [] { throw std::runtime_error("no such file"); });
    testing::internal::CaptureStderr();
    runtime.loader().step(0);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("broken"), std::string::npos);
    EXPECT_TRUE(runtime.loader().complete());
    // The failed job's 10 bytes still count as loaded. Without them the total would never be
    // reached and the loader would not report completion, which start-up waits for.
    EXPECT_EQ(runtime.loader().loadedBytes(), 10u);
}

TEST(ScreenChange, ClosingTransitionSwapUnderTheOpeningOneThenArrival) {
    FrontDoor f;
    auto& g = f.g();
    f.toMainMenu();
    f.pressMenu("play_btn");
    // The new screen is named at the press, while the old menu is still there under the closing
    // transition. The clips are swapped later, when that transition ends.
    EXPECT_EQ(g.currentScreen, game::Screen::ChooseTrack);
    ASSERT_TRUE(g.screenChange.transition1);
    EXPECT_DOUBLE_EQ(g.screenChange.transition1->scaleX(), 1.17);
    EXPECT_DOUBLE_EQ(g.screenChange.transition1->scaleY(), 1.17);
    // Turned by 180 degrees, the clip extends up and to the left of its origin, so it is placed at
    // (640, 480) to lie over the stage. With the scale of 1.17 its own point (100, 100) lands at
    // (523, 363).
    EXPECT_DOUBLE_EQ(g.screenChange.transition1->rotation(), 180);
    EXPECT_DOUBLE_EQ(g.screenChange.transition1->x(), 640);
    EXPECT_DOUBLE_EQ(g.screenChange.transition1->y(), 480);
    // Later children are drawn over earlier ones, so the last child is the topmost.
    EXPECT_EQ(g.root->children().back(), g.screenChange.transition1);  // on top of everything

    // A second press on play does nothing: the menu's handlers went with the first.
    f.pressMenu("play_btn");
    // The menu clip is still there to be pressed, so a handler left behind would have raised this
    // count to 2.
    EXPECT_EQ(f.plays("ClickSound"), 1);

    // Stops on the first frame without the closing transition, so the checks that follow see
    // exactly the frame of the swap.
    f.stepUntil([&] { return !g.screenChange.transition1; });
    // The swap and the opening transition's start happen in the same frame.
    EXPECT_FALSE(g.mainMenu.clip);
    ASSERT_TRUE(g.trackSelect);
    ASSERT_TRUE(g.screenChange.transition2);
    EXPECT_DOUBLE_EQ(g.screenChange.transition2->scaleX(), 1.17);
    EXPECT_DOUBLE_EQ(g.screenChange.transition2->rotation(), 0);
    EXPECT_EQ(g.runtime().stage().quality(), platform::RenderQuality::High);
    f.stepUntil([&] { return !g.screenChange.transition2; });
    EXPECT_EQ(f.stage().focus(), &f.stage());
}

TEST(ScreenChange, BackToTheMenuLeavesTheMenuMusicRunning) {
    FrontDoor f;
    auto& g = f.g();
    f.toMainMenu();
    f.pressMenu("play_btn");
    // The opening transition starts in the frame in which the closing one ends, so no frame in
    // between has both gone. The condition therefore holds only once the whole change is over.
    f.stepUntil([&] { return !g.screenChange.transition1 && !g.screenChange.transition2; });
    g.goTrackSelectToMenu();
    // The menu clip is part of the condition because the change back must have built a new menu,
    // the old one having gone at the first swap.
    f.stepUntil([&] { return !g.screenChange.transition1 && !g.screenChange.transition2 && g.mainMenu.clip; });
    EXPECT_FALSE(g.trackSelect);
    EXPECT_EQ(g.currentScreen, game::Screen::MainMenu);
    EXPECT_EQ(f.plays("MenuMusic"), 1);  // not restarted
}

TEST(MainMenu, PressesAreTestedAgainstTheButtonsInOrder) {
    struct Case {
        const char* pressed;  // "" for an empty part of the menu
        game::Screen screen;
        bool instructions, credits, moreGames;
    };
    using game::Screen;
    for (const Case& c : {Case{"", Screen::MainMenu, false, false, false}, Case{"instructions_btn", Screen::Instructions, true, false, false},
                          Case{"credits_btn", Screen::Credits, false, true, false}, Case{"moreGames_btn", Screen::MainMenu, false, false, true}}) {
        SCOPED_TRACE(c.pressed);
        FrontDoor f;
        auto& g = f.g();
        f.toMainMenu();
        if (*c.pressed) {
            f.pressMenu(c.pressed);
        } else {
            f.stage().pointerDown({20, 200});  // the sky at the left: no button
            f.stage().pointerUp({20, 200});
        }
        // The click sounds for the press on the bare sky too: it belongs to the press on the menu
        // and not to a button.
        EXPECT_EQ(f.plays("ClickSound"), 1);
        // The two panels have screens of their own, while the more-games button leaves the screen
        // as it is and shows up as a call to the ad service.
        EXPECT_EQ(g.currentScreen, c.screen);
        EXPECT_EQ(g.instructionsPanel.clip != nullptr, c.instructions);
        EXPECT_EQ(g.creditsPanel.clip != nullptr, c.credits);
        EXPECT_EQ(std::count(f.ads.calls.begin(), f.ads.calls.end(), "moreGames"), c.moreGames ? 1 : 0);
        EXPECT_FALSE(g.screenChange.transition1);
        // An open panel takes the input away from the menu, so the play button can be tried only
        // in the cases that opened none.
        if (!c.instructions && !c.credits) {  // the menu stays fully usable
            f.pressMenu("play_btn");
            EXPECT_TRUE(g.screenChange.transition1);
        }
    }
}

TEST(MainMenu, OutsideServiceButtonsShowOnlyWhereThereIsAPage) {
    for (const bool offered : {false, true}) {
        FrontDoor f;
        f.ads.moreGamesOffered = offered;
        // The address for the negative case is not empty but of a kind that is no web page, so the
        // test also shows that having some address is not enough for the sponsor button. Both
        // settings are made before the menu is built and change together, so one expected value
        // serves all three buttons.
        f.g().config.sponsorPageUrl = offered ? "https://example.com/sponsor" : "file:///etc/passwd";
        f.toMainMenu();
        for (const char* name : {"moreGames_btn", "moreGames2_btn", "sponsor_btn"})
            EXPECT_EQ(f.g().mainMenu.clip->childByName(name)->visible(), offered) << name;
        std::set<std::string> pressable;
        for (const auto& p : platform::findPressables(f.stage())) pressable.insert(p.name);
        // Being invisible must also take a button out of the list of pressables. Names go into a
        // set, so the count is 0 or 1 however often a name occurs.
        EXPECT_EQ(pressable.count("moreGames2_btn"), offered ? 1u : 0u);
    }
}

TEST(MainMenu, TheVolumeControlSetsBothLevelsWithinItsRangeAndPlaysNoClick) {
    FrontDoor f;
    auto& g = f.g();
    f.toMainMenu();
    const auto bg = g.mainMenu.clip->findByPath("volume_mc/bg");
    const auto knob = bg->childByName("volumeBar");
    ASSERT_TRUE(bg && knob);
    EXPECT_DOUBLE_EQ(bg->alpha(), 0);
    // Turns a position along the control into a stage point at the knob's height. The knob travels
    // from x 10 to 50 and the level is (x - 10) / 40, so 10 is silence and 50 is full.
    const auto at = [&](double x) { return bg->localToGlobal({x, knob->y()}); };

    f.stage().pointerMove(at(40));
    EXPECT_DOUBLE_EQ(bg->alpha(), 1);  // shown while the pointer is over the control
    f.stage().pointerDown(at(40));
    // The menu tests a press on the volume control separately: it starts a drag here and neither
    // clicks nor opens a panel.
    EXPECT_EQ(f.plays("ClickSound"), 0);
    EXPECT_FALSE(g.instructionsPanel.clip);
    f.stage().pointerMove(at(30));
    EXPECT_NEAR(knob->x(), 30, 1e-9);
    // (30 - 10) / 40 = 0.5, and the one knob sets the sound level and the music level alike.
    EXPECT_NEAR(g.volumes.globalSoundLevel, 0.5, 1e-9);
    EXPECT_NEAR(g.volumes.globalMusicLevel, 0.5, 1e-9);
    EXPECT_NEAR(g.effectsVolume.level, 0.5, 1e-9);
    // The channel that is already playing is changed during the drag, with no frame stepped in
    // between.
    EXPECT_NEAR(platform::SilentAudio::levelOf(*g.musicChannel), 0.5, 1e-9);  // at once
    f.stage().pointerMove(at(55));  // past the end of 10..50: the end
    EXPECT_NEAR(knob->x(), 50, 1e-9);
    EXPECT_NEAR(g.volumes.globalMusicLevel, 1, 1e-9);
    // A flick far to the left and off the control: silence, the knob at its left end.
    f.stage().pointerMove({at(-400).x, at(0).y + 80});
    // The drag follows the pointer outside the control until the release, and the position is held
    // at the left end of the range, so the level cannot become negative.
    EXPECT_NEAR(knob->x(), 10, 1e-9);
    EXPECT_NEAR(g.volumes.globalSoundLevel, 0, 1e-9);
    f.stage().pointerMove(at(10));
    EXPECT_NEAR(g.volumes.globalMusicLevel, 0, 1e-9);
    f.stage().pointerUp(at(10));
    // After the release a press is a menu press again.
    f.pressMenu("credits_btn");
    EXPECT_EQ(f.plays("ClickSound"), 1);
    EXPECT_TRUE(g.creditsPanel.clip);
}

TEST(MainMenu, TheKnobShowsTheMusicLevelAndTheLevelsSurviveARestart) {
    FrontDoor f;
    auto& g = f.g();
    f.toMainMenu();
    const auto bg = g.mainMenu.clip->findByPath("volume_mc/bg");
    const auto y = bg->childByName("volumeBar")->y();
    f.stage().pointerDown(bg->localToGlobal({40, y}));
    // Moves the knob from 40 to 20, which gives a level of (20 - 10) / 40 = 0.25.
    f.stage().pointerMove(bg->localToGlobal({20, y}));
    f.stage().pointerUp(bg->localToGlobal({20, y}));

    // The next run of the program, on the same save.
    f.game.reset();
    platform::Runtime runtime{platform::Clock::Mode::Virtual, test::gameArt(), 7};
    platform::SilentAudio audio;
    test::RecordingAdService ads;
    // Has its own runtime, audio and ads, so the levels can reach it through the save directory
    // alone. Declared last, it is destroyed before the objects it works with.
    game::Game again(runtime, audio, ads);
    again.config.saveDir = f.dir.string();
    for (int i = 0; i < 600 && !again.mainMenu.clip; ++i) runtime.step();
    ASSERT_TRUE(again.mainMenu.clip);
    EXPECT_NEAR(again.volumes.globalSoundLevel, 0.25, 1e-9);
    EXPECT_NEAR(again.volumes.globalMusicLevel, 0.25, 1e-9);
    // The knob is placed from the loaded level, the reverse of the drag: 10 + 0.25 * 40 = 20.
    EXPECT_NEAR(again.mainMenu.clip->findByPath("volume_mc/bg/volumeBar")->x(), 20, 1e-9);
}

TEST(InfoPanels, SlideInCloseBySpaceEnterOrButtonAndGiveTheMenuBack) {
    struct Case {
        const char* button;
        int key;  // 0: the close button
        bool credits;
    };
    for (const Case& c : {Case{"instructions_btn", 32, false}, Case{"instructions_btn", 13, false}, Case{"credits_btn", 0, true},
                          Case{"credits_btn", 32, true}}) {
        SCOPED_TRACE(std::string(c.button) + " key " + std::to_string(c.key));
        FrontDoor f;
        auto& g = f.g();
        f.toMainMenu();
        f.pressMenu(c.button);
        game::InfoPanel& panel = c.credits ? g.creditsPanel : g.instructionsPanel;
        ASSERT_TRUE(panel.clip);
        // The panel starts above the stage at y -500 and slides down towards 0, so a value
        // strictly between the two means that it is still moving.
        EXPECT_DOUBLE_EQ(panel.clip->y(), -500);
        f.step(3);  // still sliding in: already closable
        EXPECT_GT(panel.clip->y(), -500);
        EXPECT_LT(panel.clip->y(), 0);
        // The menu underneath takes no input meanwhile.
        f.pressMenu("play_btn");
        EXPECT_FALSE(g.screenChange.transition1);
        if (c.key) {
            f.stage().keyDown(c.key);
        } else {
            // The button travels with the sliding panel, so its centre is taken right before the
            // press. The press alone closes the panel; no release is needed.
            const auto close = panel.clip->childByName("close_btn");
            f.stage().pointerDown(f.centreOf(*close));
        }
        // Counted from the start of the game, so this also says that opening the panel made no
        // such sound.
        EXPECT_EQ(f.plays("WhooshSound"), 1);
        f.stage().keyDown(32);  // sliding out: inert
        EXPECT_EQ(f.plays("WhooshSound"), 1);
        f.step(16);  // 0.5 s
        EXPECT_FALSE(panel.clip);
        // pressMenu first waits out the moment in which presses are held after a panel closes. A
        // press sent straight to the stage could be lost.
        f.pressMenu("play_btn");
        EXPECT_TRUE(g.screenChange.transition1);
    }
}

TEST(InfoPanels, SpaceAndEnterDoNothingOnTheBareMenu) {
    FrontDoor f;
    f.toMainMenu();
    // The two keys belong to an open panel, so without one they must neither open a panel nor
    // start a screen change.
    f.stage().keyDown(32);
    f.stage().keyDown(13);
    f.step();
    EXPECT_FALSE(f.g().instructionsPanel.clip);
    EXPECT_FALSE(f.g().creditsPanel.clip);
    EXPECT_FALSE(f.g().screenChange.transition1);
    EXPECT_EQ(f.g().currentScreen, game::Screen::MainMenu);
}

TEST(AppKeys, TheBackKeyNeverClosesTheGameByItself) {
    FrontDoor f;
    f.toMainMenu();
    // appKey returns false when a handler has cancelled the default action, which for Back would
    // be to close the application. The key goes to the ad service as "exit" instead.
    EXPECT_FALSE(f.stage().appKey(platform::AppKey::Back));  // default cancelled
    EXPECT_EQ(f.ads.calls.back(), "exit");
    EXPECT_FALSE(f.stage().appKey(platform::AppKey::Menu));
    EXPECT_EQ(f.ads.calls.back(), "showHalfPageAd");
}

namespace {

// Runs `script` against a fresh front door for up to `frames` frames; returns the frame at which
// the script finished (0 when it did not) and the runner.
struct ScriptRun {
    // Frames are counted from 1, which leaves 0 free to mean that the script did not finish.
    long finishedAt = 0;
    std::string error;
    std::vector<platform::InputEvent> delivered;
};

ScriptRun runScript(FrontDoor& f, const std::string& script, long frames) {
    ScriptRun run;
    const auto parsed = game::parseInputScript(script);
    // An EXPECT, because ASSERT can be used only in functions that return nothing.
    EXPECT_TRUE(parsed.ok()) << parsed.error;
    game::ScriptRunner runner(parsed);
    for (long number = 1; number <= frames; ++number) {
        // Events go in before the frame is stepped, so a hold that is met before frame n has seen
        // the state left by frame n - 1.
        if (!runner.beforeFrame(number, f.g(), [&](const platform::InputEvent& e) {
                // Every event is recorded, but just pointer downs, pointer ups and key downs are
                // passed on to the stage. A key release is seen in the record alone.
                run.delivered.push_back(e);
                if (e.kind == platform::InputEvent::Kind::PointerDown) f.stage().pointerDown(e.stage);
                if (e.kind == platform::InputEvent::Kind::PointerUp) f.stage().pointerUp(e.stage);
                if (e.kind == platform::InputEvent::Kind::KeyDown) f.stage().keyDown(e.keyCode);
            })) {
            run.error = runner.error();
            return run;
        }
        // Keeps the first frame at which the script was finished. The loop runs on to the last
        // frame, so that the effects of the final events can play out.
        if (runner.finished() && !run.finishedAt) run.finishedAt = number;
        f.step();
    }
    return run;
}

}  // namespace

TEST(ScriptHolds, AClickWaitsUntilItsObjectCanBePressedAndHoldsTheLinesAfterIt) {
    FrontDoor f;
    // The menu comes up long after frame 5, so the key is overdue when the click goes through.
    // Sent at its own frame it would have found no panel to close.
    const auto run = runScript(f, "0 click credits_btn\n5 key 32\n", 400);
    ASSERT_EQ(run.error, "");
    ASSERT_GE(run.delivered.size(), 3u);
    EXPECT_EQ(run.delivered[0].kind, platform::InputEvent::Kind::PointerDown);
    EXPECT_EQ(run.delivered[1].kind, platform::InputEvent::Kind::PointerUp);
    EXPECT_EQ(run.delivered[2].kind, platform::InputEvent::Kind::KeyDown);  // after the click, not at frame 5
    EXPECT_GT(run.finishedAt, 5);
    EXPECT_EQ(f.plays("WhooshSound"), 1);  // the key closed the credits the click opened
}

TEST(ScriptHolds, AWaitHoldsUntilTheDumpFieldHasTheValue) {
    FrontDoor f;
    // keydown makes a single event, while key makes a press and a release. That is why one
    // delivered event is expected here.
    const auto run = runScript(f, "0 wait appState=1\n0 keydown 65\n", 60);
    ASSERT_EQ(run.error, "");
    ASSERT_EQ(run.delivered.size(), 1u);
    // Four loading jobs: the state after frame 4 says loaded, so the key goes before frame 5.
    EXPECT_EQ(run.finishedAt, 5);
}

TEST(ScriptHolds, AHoldPendingFor900FramesFailsNamingItsLine) {
    FrontDoor f;
    const auto run = runScript(f, "# nothing has this name\n\n3 click nothing_btn\n", 1000);
    EXPECT_EQ(run.error, "script line 3: click 'nothing_btn' still pending after 900 frames");
    FrontDoor g;
    const auto waited = runScript(g, "1 wait currentScreen=play\n", 1000);
    EXPECT_EQ(waited.error, "script line 1: wait 'currentScreen=play' still pending after 900 frames");
}

TEST(ScriptHolds, AHoldStillPendingWhenTheRunEndsIsNamedWithTheLastFrame) {
    const auto parsed = game::parseInputScript("2 key 32\n4 click nothing_btn\n");
    ASSERT_TRUE(parsed.ok()) << parsed.error;
    FrontDoor f;
    game::ScriptRunner runner(parsed);
    const auto deliver = [](const platform::InputEvent&) {};
    for (long number = 1; number <= 3; ++number) {
        ASSERT_TRUE(runner.beforeFrame(number, f.g(), deliver));
        f.step();
    }
    // The key press of frame 2 and its release on frame 3 have been delivered, and the click is
    // not due before frame 4.
    EXPECT_EQ(runner.pendingAtEnd(3), "");  // the click's frame has not come: nothing is pending
    for (long number = 4; number <= 10; ++number) {
        ASSERT_TRUE(runner.beforeFrame(number, f.g(), deliver));
        f.step();
    }
    // The hold has waited far fewer than 900 frames, so beforeFrame reported no error and only
    // this call names it.
    EXPECT_EQ(runner.pendingAtEnd(10), "script line 2: click 'nothing_btn' still pending when the run ended at frame 10");
}

TEST(ScriptHolds, ParsingClickAndWait) {
    const auto s = game::parseInputScript("0 click play_btn\n2 wait currentScreen=chooseTrack\n1 key 38\n");
    ASSERT_TRUE(s.ok()) << s.error;
    // Three lines make four events: one for the click, one for the wait, and a press and a release
    // for the key. They stay in script order even though the key's frame 1 is lower than the
    // wait's frame 2.
    ASSERT_EQ(s.events.size(), 4u);
    EXPECT_EQ(s.events[0].action, game::ScriptedInput::Action::Click);
    EXPECT_EQ(s.events[0].name, "play_btn");
    EXPECT_EQ(s.events[1].action, game::ScriptedInput::Action::Wait);
    EXPECT_EQ(s.events[1].name, "currentScreen");
    EXPECT_EQ(s.events[1].value, "chooseTrack");
    EXPECT_EQ(s.events[2].line, 3);  // events after a hold stay after it
    // In turn: no name, no condition, an empty field name, a field without a value, and a name of
    // two words.
    for (const char* bad : {"1 click\n", "1 wait\n", "1 wait =x\n", "1 wait field\n", "1 click a b\n"})
        EXPECT_FALSE(game::parseInputScript(bad).ok()) << bad;
}
