// Ghosts: the stored form's round trip and its refusals, a faster finish replacing the track's
// ghost and a slower one keeping it, the replay following the run it came from frame by frame, a
// damaged ghost dropped without touching the career, and the ghost placed on the road.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/media/audio.h"
#include "career/ghost_transfer.h"
#include "race/autopilot.h"
#include "platform/display/text_field.h"
#include "race/ghost_run.h"
#include "shell/game.h"
#include "support/race_fixture.h"
#include "support/recording_ad_service.h"
#include "tracks/track_layouts.h"

namespace fs = std::filesystem;

namespace {

game::GhostRun sampleRun(std::size_t frames) {
    game::GhostRun run;
    run.slot = 11;
    run.codesHash = game::trackCodesHash(game::trackData(11).codes);
    double strip = 0, speed = 0;
    for (std::size_t i = 0; i < frames; ++i) {
        speed = std::min(speed + 0.004, 6.0);
        strip += speed;
        const double t = static_cast<double>(i);
        run.frames.push_back(game::GhostFrame::of(strip, 40 * std::sin(t / 50), i % 200 < 20 ? -3.0 * (i % 20) : 0,
                                                  static_cast<int>(6 * std::sin(t / 30)), i % 300 < 40));
    }
    return run;
}

TEST(GhostRun, StoredFormRoundTripsExactlyInAFewBytesAFrame) {
    const game::GhostRun run = sampleRun(320 * 30);  // the longest time limit, every frame
    const auto bytes = game::encodeGhost(run);
    EXPECT_LT(bytes.size(), 60u * 1024) << "a few tens of KB per track at most";
    std::string problem;
    const auto back = game::decodeGhost(bytes, problem);
    ASSERT_TRUE(back) << problem;
    EXPECT_EQ(back->slot, run.slot);
    EXPECT_EQ(back->codesHash, run.codesHash);
    EXPECT_EQ(back->frames, run.frames);
    // Quantised at recording: what is drawn is within a unit of the rider's state.
    const auto f = game::GhostFrame::of(123.4567, -17.31, -2.6, 9, true);
    EXPECT_NEAR(f.strips(), 123.4567, game::GhostFrame::kStripUnit);
    EXPECT_NEAR(f.lateralPixels(), -17.31, game::GhostFrame::kLateralUnit);
    EXPECT_NEAR(f.jumpPixels(), -2.6, game::GhostFrame::kJumpUnit);
    EXPECT_EQ(f.lean, 6);
}

TEST(GhostRun, DamagedOrHostileBytesAreRefusedWithAReason) {
    const auto good = game::encodeGhost(sampleRun(300));
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        const char* problem;
    };
    auto flipped = good;
    flipped[40] ^= 0x10;
    auto newer = good;
    newer[7] = 9;
    auto truncated = good;
    truncated.resize(good.size() / 2);
    const std::vector<Case> cases = {
        {"nothing", {}, "not a ghost"},
        {"another file", std::vector<std::uint8_t>(200, 'x'), "not a ghost"},
        {"a flipped bit", flipped, "checksum"},
        {"a newer version", newer, "version 9"},
        {"cut in half", truncated, "checksum"},
    };
    for (const Case& c : cases) {
        std::string problem;
        EXPECT_FALSE(game::decodeGhost(c.bytes, problem)) << c.what;
        EXPECT_NE(problem.find(c.problem), std::string::npos) << c.what << ": " << problem;
    }
}

// A game with a save store in a folder of its own, racing whole races with the autopilot.
class GhostRaces : public ::testing::Test {
protected:
    static constexpr int kSlot = 11;
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "motorcycle-ghost-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        game_ = std::make_unique<game::Game>(runtime_, audio_, ads_);
        game_->startWithoutMenus();
        game_->loadCareer(dir_.string());
    }
    void TearDown() override {
        game_.reset();
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    // Races the track to its results; the rider waits `lateFrames` frames after the start.
    // Returns the ghost's place of every race frame as the dump shows it.
    std::vector<double> race(int lateFrames) {
        splitsSeen.clear();
        game::Game& g = *game_;
        leaveResults();
        g.track.currentTrack = kSlot;
        g.career.firstRaceHelpPending = false;
        g.loadTrackData();
        g.setupRace();
        g.countdownTimer.stop();
        g.startRace();
        game::Autopilot autopilot(g);
        std::vector<double> ghostStrips;
        for (int frame = 0; frame < 30 * 400 && g.race.racePhase != game::RacePhase::Results; ++frame) {
            if (frame >= lateFrames) autopilot.drive(runtime_.stage());
            runtime_.step();
            if (g.race.racePhase == game::RacePhase::Race) {
                const game::GhostFrame* f = g.ghosts.best.at(g.ghosts.frame - 1);
                ghostStrips.push_back(f ? f->strips() : -1);
            }
            if (g.splits.framesLeft == game::SplitTimes::kShowFrames) splitsSeen.push_back(*g.splits.lastSeconds);
        }
        EXPECT_EQ(g.race.racePhase, game::RacePhase::Results);
        return ghostStrips;
    }
    // From the results back to the selection screen, as the continue button goes.
    void leaveResults() {
        game::Game& g = *game_;
        for (int i = 0; i < 300 && g.scene.built() && !g.resultsActive; ++i) runtime_.step();
        if (!g.scene.built()) return;
        g.leaveResults();
        for (int i = 0; i < 300 && g.scene.built(); ++i) runtime_.step();
        ASSERT_FALSE(g.scene.built());
    }
    std::optional<std::vector<std::uint8_t>> storedGhost() const {
        return game_->saveStore->readGhost(game::ghostKey(game::GhostKind::Best, kSlot));
    }

    std::vector<double> splitsSeen;  // the split times the last race showed, in order
    platform::Runtime runtime_{platform::Clock::Mode::Virtual, test::gameArt(), 7};
    platform::SilentAudio audio_;
    test::RecordingAdService ads_;
    std::unique_ptr<game::Game> game_;
    fs::path dir_;
};

TEST_F(GhostRaces, AFasterFinishReplacesTheGhostASlowerOneKeepsItAndTheReplayFollowsTheRun) {
    game::Game& g = *game_;
    race(90);  // a late start: a slow first run
    ASSERT_TRUE(g.ghosts.replaced) << "the first finish is the track's first ghost";
    const std::vector<game::GhostFrame> first = g.ghosts.recording.frames;
    const auto firstBytes = storedGhost();
    ASSERT_TRUE(firstBytes);
    std::string problem;
    ASSERT_EQ(game::decodeGhost(*firstBytes, problem)->frames, first) << problem;

    // An on-time start beats it; on the way the ghost rides exactly where the first run was.
    const std::vector<double> shown = race(0);
    ASSERT_GE(shown.size(), 300u);
    for (std::size_t i = 0; i < shown.size(); ++i)
        ASSERT_EQ(shown[i], i < first.size() ? first[i].strips() : -1) << "race frame " << i;
    EXPECT_TRUE(g.ghosts.replaced);
    EXPECT_LT(g.ghosts.recording.frames.size(), first.size());
    // Each split is the difference of the two runs' times at its checkpoint; the last one, at the
    // finish line, is the difference of their times and shows on the results.
    const std::vector<game::GhostFrame>& second = g.ghosts.recording.frames;
    std::vector<double> expected;
    game::GhostRun firstRun, secondRun;
    firstRun.frames = first;
    secondRun.frames = second;
    for (std::size_t k = 0; k + 1 < game::SplitTimes::kCheckpoints; ++k)
        expected.push_back((static_cast<double>(*secondRun.frameReaching(g.splits.strips[k])) -
                            static_cast<double>(*firstRun.frameReaching(g.splits.strips[k]))) / 30);
    expected.push_back((static_cast<double>(second.size()) - static_cast<double>(first.size())) / 30);
    EXPECT_EQ(splitsSeen, expected);
    EXPECT_LT(expected.back(), 0) << "ahead at the finish";
    ASSERT_TRUE(g.resultsScreen.clip);
    EXPECT_EQ(g.resultsScreen.clip->child<platform::TextField>("bestDiff_txt")->text(),
              game::splitText(expected.back()) + " vs best");
    const auto secondBytes = storedGhost();
    ASSERT_NE(secondBytes, firstBytes);
    EXPECT_EQ(game::decodeGhost(*secondBytes, problem)->frames, g.ghosts.recording.frames);

    // A late start again does not beat it: the second run stays the ghost; behind it all the way.
    race(90);
    ASSERT_EQ(splitsSeen.size(), game::SplitTimes::kCheckpoints);
    for (double split : splitsSeen) EXPECT_GT(split, 0);
    EXPECT_FALSE(g.ghosts.replaced);
    EXPECT_EQ(storedGhost(), secondBytes);
    // All of this is committed: a new run of the game reads the same ghost.
    std::string error;
    EXPECT_EQ(platform::KeyValueStore::open(dir_, "motorCycle_userData", error)->readGhost("best:11"), secondBytes);
}

TEST(SplitTimes, TextCarriesItsSignAndColourSaysAheadOrBehind) {
    struct Case {
        double seconds;
        const char* text;
        platform::Rgb colour;
    };
    const Case cases[] = {
        {-1.244, "\u22121.24", {92, 240, 106}}, {0.8, "+0.80", {255, 84, 66}}, {0.004, "\u00b10.00", {255, 255, 255}},
        {-0.006, "\u22120.01", {92, 240, 106}}, {75.5, "+75.50", {255, 84, 66}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(game::splitText(c.seconds), c.text) << c.seconds;
        const platform::Rgb colour = game::splitColour(c.seconds);
        EXPECT_TRUE(colour.r == c.colour.r && colour.g == c.colour.g && colour.b == c.colour.b) << c.seconds;
    }
}

TEST_F(GhostRaces, ADamagedGhostIsDroppedWithOneLineAndTheCareerStays) {
    game::Game& g = *game_;
    g.progress.moneyTotal = 4321;
    g.saveCareer();
    auto bytes = game::encodeGhost(sampleRun(500));
    bytes[30] ^= 1;
    g.saveStore->writeGhost("best:11", bytes);
    g.saveStore->writeThrough();
    testing::internal::CaptureStderr();
    g.track.currentTrack = kSlot;
    g.loadTrackData();
    g.setupRace();
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(log, "ghost: the stored ghost best:11 is dropped (its checksum does not match)\n");
    EXPECT_FALSE(g.ghosts.best.exists());
    EXPECT_FALSE(storedGhost());
    EXPECT_EQ(g.progress.moneyTotal, 4321);
    std::string error;
    EXPECT_EQ(platform::KeyValueStore::open(dir_, "motorCycle_userData", error)->readNumber("moneyTotal"), 4321);
}

TEST_F(GhostRaces, TheGhostIsATranslucentBikeOnItsStripAndTheOptionHidesIt) {
    game::Game& g = *game_;
    g.saveStore->writeGhost("best:11", game::encodeGhost(sampleRun(2000)));
    g.track.currentTrack = kSlot;
    g.loadTrackData();
    g.setupRace();
    ASSERT_TRUE(g.ghosts.best.exists());
    g.countdownTimer.stop();
    g.startRace();
    // The rider stands still: the ghost rides away up the road, drawn while within sight.
    bool seen = false;
    for (int i = 0; i < 200; ++i) {
        runtime_.step();
        if (!g.ghosts.best.placed) continue;
        seen = true;
        const platform::Clip& bike = *g.ghosts.best.clip;
        EXPECT_EQ(bike.alpha(), game::ShownGhost::kAlpha);
        EXPECT_EQ(bike.className(), "PlayerBike");
        EXPECT_EQ(bike.parent(), g.scene.stripLayer.get());
        EXPECT_LE(bike.scaleX(), 1.0001);
    }
    EXPECT_TRUE(seen);
    EXPECT_EQ(g.race.racePosition, game::kRivalCount + 1) << "a ghost is no rival";
    g.ghostOption = false;
    runtime_.step();
    EXPECT_FALSE(g.ghosts.best.placed);
}

}  // namespace

namespace {

// Sharing: a ghost exported from one save folder imports on a fresh one and rides there as the
// second ghost, beside (never instead of) the player's own; files that are no good are refused.
class GhostFiles : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "motorcycle-ghostfile-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    std::string path(const char* name) const { return (dir_ / name).string(); }
    void writeFile(const std::string& file, const std::vector<std::uint8_t>& bytes) const {
        std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    // Runs an import or export, returning its exit code and what it said.
    template <class Call>
    int quietly(Call call, std::string& said) {
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        const int code = call();
        said = testing::internal::GetCapturedStdout() + testing::internal::GetCapturedStderr();
        return code;
    }
    fs::path dir_;
};

TEST_F(GhostFiles, AnExportedGhostImportsOnAFreshSaveAndRidesAsTheSecondGhost) {
    const std::vector<std::uint8_t> own = game::encodeGhost(sampleRun(900));
    {
        std::string error;
        auto store = platform::KeyValueStore::open(path("first"), game::kSaveStoreName, error);
        store->writeGhost("best:11", game::encodeGhost(sampleRun(1200)));
        ASSERT_TRUE(store->writeThrough());
    }
    std::string said;
    ASSERT_EQ(quietly([&] { return game::exportGhost(path("first"), 11, path("shared.ghost")); }, said), 0) << said;
    EXPECT_EQ(said.find('\n'), said.size() - 1) << said;
    EXPECT_EQ(quietly([&] { return game::exportGhost(path("first"), 4, path("none.ghost")); }, said), 1);
    EXPECT_NE(said.find("track 4 has no ghost"), std::string::npos) << said;

    // The other player's folder already has a ghost of its own there.
    {
        std::string error;
        auto store = platform::KeyValueStore::open(path("second"), game::kSaveStoreName, error);
        store->writeGhost("best:11", own);
        ASSERT_TRUE(store->writeThrough());
    }
    ASSERT_EQ(quietly([&] { return game::importGhost(path("second"), path("shared.ghost")); }, said), 0) << said;

    platform::Runtime runtime{platform::Clock::Mode::Virtual, test::gameArt(), 3};
    platform::SilentAudio audio;
    test::RecordingAdService ads;
    game::Game g(runtime, audio, ads);
    g.startWithoutMenus();
    g.loadCareer(path("second"));
    g.track.currentTrack = 11;
    g.loadTrackData();
    g.setupRace();
    EXPECT_EQ(g.ghosts.best.run.frames.size(), 900u) << "the player's own ghost stays";
    EXPECT_EQ(g.ghosts.imported.run.frames.size(), 1200u);
    ASSERT_TRUE(g.ghosts.imported.clip);
    EXPECT_GT(g.ghosts.imported.clip->colorEffect().tintAmount, 0) << "another colour";
    EXPECT_EQ(g.ghosts.best.clip->colorEffect().tintAmount, 0);
}

TEST_F(GhostFiles, AFileThatIsNoGoodIsRefusedWithOneLineAndNothingChanges) {
    game::GhostRun otherCodes = sampleRun(300);
    otherCodes.codesHash ^= 1;  // ridden on the track as it was before its codes changed
    auto flipped = game::encodeGhost(sampleRun(300));
    flipped[20] ^= 4;
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        const char* says;
    };
    const std::vector<Case> cases = {
        {"changed codes", game::encodeGhost(otherCodes), "before its course changed"},
        {"a damaged file", flipped, "checksum"},
        {"another kind of file", std::vector<std::uint8_t>(5000, 'A'), "not a ghost"},
        {"too large", std::vector<std::uint8_t>(2 << 20, 0), "too large"},
    };
    for (const Case& c : cases) {
        writeFile(path("in.ghost"), c.bytes);
        std::string said;
        EXPECT_EQ(quietly([&] { return game::importGhost(path("save"), path("in.ghost")); }, said), 1) << c.what;
        EXPECT_NE(said.find(c.says), std::string::npos) << c.what << ": " << said;
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << c.what << ": " << said;
    }
    std::string said;
    EXPECT_EQ(quietly([&] { return game::importGhost(path("save"), path("missing.ghost")); }, said), 1);
    std::string error;
    auto store = platform::KeyValueStore::open(path("save"), game::kSaveStoreName, error);
    ASSERT_TRUE(store);
    EXPECT_FALSE(store->readGhost("imported:11"));
}

}  // namespace
