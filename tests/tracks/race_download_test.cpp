// The chosen track's files (a browser fetches them when the track is chosen): the race waits for
// them under the closed transition with real progress, a failed fetch says so and offers to try
// again or go back to the map, and the race never starts before every file is here.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>

#include "platform/display/pressables.h"
#include "support/track_select_fixture.h"

namespace {

// Files that arrive when the test says so; every file is 100 bytes.
struct ControlledDownloads final : platform::Downloads {
    // The first set fills as the game requests files; the tests fill the other two to decide how
    // each download ends.
    std::set<std::string> asked, arrived, failed;
    std::map<std::string, int> retries;
    bool restStarted = false;
    void request(std::span<const std::string> paths) override { asked.insert(paths.begin(), paths.end()); }
    bool here(const std::string& path) const override { return arrived.count(path) != 0; }
    // A file counts for all of its 100 bytes or none. With ten paths, four of them arrived and one
    // failed, this gives 400 of 1000 with the failed flag set; the failed file stays in the total.
    Progress progress(std::span<const std::string> paths) const override {
        Progress p;
        for (const std::string& path : paths) {
            p.total += 100;
            if (arrived.count(path)) p.received += 100;
            if (failed.count(path)) p.failed = true;
        }
        return p;
    }
    // Only a path marked as failed is counted, because erase returns 0 for the others. Clearing
    // the mark does not make the file arrive; a test must still add it to the arrived set.
    void retry(std::span<const std::string> paths) override {
        for (const std::string& path : paths)
            if (failed.erase(path)) ++retries[path];
    }
    void fetchRestInBackground() override { restStarted = true; }
};

struct RaceDownloadTest : ::testing::Test {
    test::SelectFixture f;
    // The runtime takes ownership in SetUp, so this is only a view for the tests to steer the
    // downloads and must not be deleted here.
    ControlledDownloads* files = nullptr;

    // The controlled downloads go in before the select screen is entered, so its requests reach
    // them too. Clearing the help flag lets loadTrack go straight to the transition instead of
    // opening the help panel, and the sound directory set here is the prefix of the music path the
    // first test looks for.
    void SetUp() override {
        auto downloads = std::make_unique<ControlledDownloads>();
        files = downloads.get();
        f.runtime.setDownloads(std::move(downloads));
        f.enter();
        f.g().career.firstRaceHelpPending = false;
        f.g().config.soundDir = "sound";
        f.g().track.currentTrack = 3;
        f.g().loadTrack();  // as the bet panel's go does
    }
    // The limit of 200 steps turns a wait that never begins into a failure instead of an endless
    // loop. A failed ASSERT here leaves only this helper, not the test that called it.
    void stepUntilWaiting() {
        for (int i = 0; i < 200 && !f.g().raceDownload.waiting(); ++i) f.step();
        ASSERT_TRUE(f.g().raceDownload.waiting());
    }
    // Copies what has been asked for up to now; a file requested later would still be missing.
    void arriveAll() { files->arrived.insert(files->asked.begin(), files->asked.end()); }
    // Presses the centre of the first match with a real pointer down and up, so the button's own
    // handling runs. It returns at once after that, and an absent button is recorded as a failure
    // without stopping the test.
    void press(const std::string& name) {
        for (const platform::Pressable& p : platform::findPressables(f.stage()))
            if (p.name == name) {
                const platform::Point at{p.rect.x + p.rect.width / 2, p.rect.y + p.rect.height / 2};
                f.stage().pointerDown(at);
                f.stage().pointerUp(at);
                return;
            }
        ADD_FAILURE() << "nothing called " << name << " to press";
    }
    bool pressable(const std::string& name) {
        const auto all = platform::findPressables(f.stage());
        return std::any_of(all.begin(), all.end(), [&](const platform::Pressable& p) { return p.name == name; });
    }
};

}  // namespace

TEST_F(RaceDownloadTest, ChoosingATrackAsksForItsArtAtEveryLevelAndTheRaceMusic) {
    // Both sides become sets, so order and repeats do not matter, but one file too many or too few
    // fails.
    const std::vector<std::string> wanted = f.g().raceFiles();
    EXPECT_EQ(files->asked, std::set<std::string>(wanted.begin(), wanted.end()));
    EXPECT_TRUE(files->asked.count("sound/RaceMusic.mid"));
    // The theme's background and the rivals are among them, with their reduced copies.
    const platform::ClipLibrary& clips = f.runtime.clips();
    for (const char* name : {"RivalCar1", "PlayerBike"}) {
        std::vector<int> images;
        clips.collectImages(name, images);
        // Guards the front() below, which needs at least one image.
        ASSERT_FALSE(images.empty()) << name;
        const platform::Atlas::Image& image = clips.atlas().images[static_cast<std::size_t>(images.front())];
        EXPECT_TRUE(files->asked.count(clips.atlas().pages[static_cast<std::size_t>(image.page)].path)) << name;
        for (const auto& level : image.levels)
            EXPECT_TRUE(files->asked.count(clips.atlas().pages[static_cast<std::size_t>(level.page)].path)) << name;
    }
    // Not the map's own art.
    const std::string_view mapClass[] = {"TrackSelectScreen"};
    // Checks the other direction: art pages of the selection screen must stay out of the track's
    // request.
    for (const int page : clips.pagesOf(mapClass))
        EXPECT_FALSE(files->asked.count(clips.atlas().pages[static_cast<std::size_t>(page)].path));
}

TEST_F(RaceDownloadTest, TheRaceWaitsUnderTheClosedTransitionWithProgressAndStartsWhenAllIsHere) {
    stepUntilWaiting();
    auto& g = f.g();
    EXPECT_EQ(g.currentScreen, game::Screen::ChooseTrack) << "the race is not built before its files are here";
    EXPECT_FALSE(g.scene.built());
    // Half the files come: the bar and the figure follow the bytes.
    std::size_t half = files->asked.size() / 2;
    for (const std::string& path : files->asked)
        if (half-- > 0) files->arrived.insert(path);
    f.step(60);
    EXPECT_TRUE(g.raceDownload.waiting());
    // The expected figures come from the fake's own sets at 100 bytes a file, so this holds for
    // however many files the track needs.
    EXPECT_EQ(g.raceDownload.received, files->arrived.size() * 100);
    EXPECT_EQ(g.raceDownload.total, files->asked.size() * 100);
    EXPECT_NE(g.raceDownload.line->text().find("Downloading the track"), std::string::npos);
    EXPECT_FALSE(pressable("retry_btn"));
    arriveAll();
    // The loop ends with the transition or after 300 steps, so a stuck transition shows up in the
    // checks below rather than hanging the test.
    for (int i = 0; i < 300 && g.screenChange.running(); ++i) f.step();
    EXPECT_FALSE(g.raceDownload.waiting());
    EXPECT_EQ(g.currentScreen, game::Screen::Play);
    EXPECT_TRUE(g.scene.built());
}

TEST_F(RaceDownloadTest, AFailedFetchSaysSoAndTryAgainFetchesItAgain) {
    stepUntilWaiting();
    auto& g = f.g();
    // Which file fails does not matter; the first in the set's order will do, and one is enough to
    // fail the whole download.
    const std::string lost = *files->asked.begin();
    files->failed.insert(lost);
    f.step();
    EXPECT_TRUE(g.raceDownload.failedShown);
    EXPECT_NE(g.raceDownload.line->text().find("could not be downloaded"), std::string::npos);
    ASSERT_TRUE(pressable("retry_btn"));
    ASSERT_TRUE(pressable("mapBack_btn"));
    press("retry_btn");
    // The retry is counted during the press itself, before another step. The message goes only
    // with the step that follows, once progress no longer reports a failure.
    EXPECT_EQ(files->retries[lost], 1);
    f.step();
    EXPECT_FALSE(g.raceDownload.failedShown);
    arriveAll();
    for (int i = 0; i < 300 && g.screenChange.running(); ++i) f.step();
    EXPECT_EQ(g.currentScreen, game::Screen::Play);
}

TEST_F(RaceDownloadTest, BackToTheMapUndoesTheChangeAndLosesNothing) {
    stepUntilWaiting();
    auto& g = f.g();
    // Taken while the race is still waiting, to show that going back leaves the total unchanged.
    const int money = g.progress.moneyTotal;
    files->failed.insert(*files->asked.begin());
    f.step();
    press("mapBack_btn");
    f.step();
    EXPECT_FALSE(g.raceDownload.waiting());
    EXPECT_FALSE(g.screenChange.running());
    EXPECT_EQ(g.currentScreen, game::Screen::ChooseTrack);
    ASSERT_TRUE(g.trackSelect);
    EXPECT_TRUE(g.trackSelect->wired) << "the map takes presses again";
    EXPECT_EQ(g.progress.moneyTotal, money);
    EXPECT_TRUE(g.bet.betRival.empty());
    // Choosing the track again, with its files here, goes into the race.
    files->failed.clear();
    // The asked set still holds the first attempt's files, so they are all here before the track
    // is chosen again.
    arriveAll();
    g.loadTrack();
    for (int i = 0; i < 300 && g.screenChange.running(); ++i) f.step();
    EXPECT_EQ(g.currentScreen, game::Screen::Play);
}
