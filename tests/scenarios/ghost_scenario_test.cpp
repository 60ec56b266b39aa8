// Ghosts and the time trial end to end, by scripts alone from fresh save folders: the real program,
// headless, driven by the scripts of this folder and checked through its state dump.

#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "scenarios/run_binary.h"

namespace {

using test::freshDir;
using test::lastJson;
using test::runGame;

constexpr int kCity2 = 11;        // the free track the scripts ride
constexpr int kSlot0 = kCity2 - 1;
constexpr int kProbeFrame = 600;  // a race frame in the middle of the first straights

// One headless run of a scenario script on `dir`, ended by `until`; its last state dump. The
// script must be done by then, and the run end with exit 0.
nlohmann::json play(const char* script, const std::filesystem::path& dir, const std::string& until) {
    const auto run = runGame("--headless --autopilot --seed 5 --dump-state --script '" + test::scenario(script) + "' " + until +
                             " --save-dir '" + dir.string() + "' 2>/dev/null");
    EXPECT_EQ(run.exitCode, 0) << script << " " << until;
    return run.exitCode == 0 ? lastJson(run.out) : nlohmann::json::object();
}

nlohmann::json playToResults(const char* script, const std::filesystem::path& dir) {
    return play(script, dir, "--until racePhase=results");
}

// Where a script's rider is after race frame `frame` on a save of its own, in strips.
double riderStripAt(const char* script, int frame) {
    const auto dir = freshDir("ghost-probe");
    return play(script, dir, "--until raceFrame=" + std::to_string(frame))["currentTile"].get<double>() * 10;
}

// The ghost a race shows after race frame kProbeFrame - 1 is where its run was after kProbeFrame.
nlohmann::json ghostsAtProbe(const char* script, const std::filesystem::path& dir) {
    return play(script, dir, "--until raceFrame=" + std::to_string(kProbeFrame - 1));
}

TEST(GhostScenario, AFasterRaceReplacesTheGhostAndEachGhostRidesWhereItsRunWas) {
    const auto dir = freshDir("ghost-replace");
    const double slowAtProbe = riderStripAt("ghost_slow_race.script", kProbeFrame);
    const double fastAtProbe = riderStripAt("ghost_race.script", kProbeFrame);
    ASSERT_LT(slowAtProbe, fastAtProbe);

    // A slow first race: the track's first finish becomes its ghost.
    const auto slow = playToResults("ghost_slow_race.script", dir);
    EXPECT_EQ(slow["ghostFrames"], 0) << "a fresh save has no ghost to show";
    EXPECT_EQ(slow["ghostReplaced"], true);
    const auto slowFrames = slow["runFrames"].get<int>();

    // The next race shows it where the first run was, frame for frame.
    const auto second = ghostsAtProbe("ghost_race.script", dir);
    EXPECT_EQ(second["ghostFrames"], slowFrames);
    EXPECT_NEAR(second["ghostStrip"].get<double>(), slowAtProbe, 1.0 / 256);
    EXPECT_EQ(second["importedGhostFrames"], 0);

    // Raced faster, it is replaced by that run...
    const auto fast = playToResults("ghost_race.script", dir);
    EXPECT_EQ(fast["ghostReplaced"], true);
    const auto fastFrames = fast["runFrames"].get<int>();
    EXPECT_LT(fastFrames, slowFrames);
    EXPECT_LT(fast["finishSplit"].get<double>(), 0) << "ahead of the ghost at the finish line";
    const auto third = ghostsAtProbe("ghost_race.script", dir);
    EXPECT_EQ(third["ghostFrames"], fastFrames);
    EXPECT_NEAR(third["ghostStrip"].get<double>(), fastAtProbe, 1.0 / 256);
    EXPECT_EQ(third["ghostShown"], true) << "level with the rider, in sight";

    // ...which a slower race again leaves in place.
    const auto slowAgain = playToResults("ghost_slow_race.script", dir);
    EXPECT_EQ(slowAgain["ghostReplaced"], false);
    EXPECT_GT(slowAgain["finishSplit"].get<double>(), 0);
    EXPECT_EQ(ghostsAtProbe("ghost_race.script", dir)["ghostFrames"], fastFrames);
}

TEST(GhostScenario, AnExportedGhostImportsOnAnotherSaveFolderAndRidesAsTheSecondGhost) {
    const auto dir = freshDir("ghost-share");
    const auto own = dir / "own";
    const auto other = dir / "other";
    const auto file = (dir / "city2.ghost").string();
    const auto raced = playToResults("ghost_race.script", own);
    ASSERT_EQ(raced["ghostReplaced"], true);
    const auto runFrames = raced["runFrames"].get<int>();
    const double atProbe = ghostsAtProbe("ghost_race.script", own)["ghostStrip"].get<double>();

    EXPECT_EQ(runGame("--export-ghost " + std::to_string(kCity2) + " '" + file + "' --save-dir '" + own.string() + "'").exitCode, 0);
    EXPECT_EQ(runGame("--import-ghost '" + file + "' --save-dir '" + other.string() + "'").exitCode, 0);

    // On the other folder it rides beside the player's own (who has none yet), in its place.
    const auto there = ghostsAtProbe("ghost_race.script", other);
    EXPECT_EQ(there["importedGhostFrames"], runFrames);
    EXPECT_EQ(there["importedGhostStrip"], atProbe);
    EXPECT_EQ(there["importedGhostShown"], true);
    EXPECT_EQ(there["ghostFrames"], 0);
    // A race there that finishes keeps its own run as the player's ghost; the shared one stays.
    const auto finished = playToResults("ghost_race.script", other);
    EXPECT_EQ(finished["ghostReplaced"], true);
    const auto after = ghostsAtProbe("time_trial.script", other);
    EXPECT_EQ(after["ghostFrames"], runFrames);
    EXPECT_EQ(after["importedGhostFrames"], runFrames);
    EXPECT_EQ(after["rivals"], 0);
}

TEST(TimeTrialScenario, RidesTheTrackAloneWithTheGhostAndKeepsTheBestButPaysNothing) {
    const auto dir = freshDir("time-trial");
    const auto raced = playToResults("ghost_race.script", dir);
    const auto raceFrames = raced["runFrames"].get<int>();
    const auto money = raced["moneyTotal"].get<int>();
    ASSERT_EQ(raced["rivals"], 9);
    ASSERT_EQ(raced["timeTrial"], false);

    const auto riding = ghostsAtProbe("time_trial.script", dir);
    EXPECT_EQ(riding["timeTrial"], true);
    EXPECT_EQ(riding["rivals"], 0) << "no rivals";
    EXPECT_EQ(riding["racePosition"], 1);
    EXPECT_EQ(riding["ghostFrames"], raceFrames) << "the track's ghost rides with it";
    EXPECT_EQ(riding["betAmount"], 0);
    EXPECT_EQ(riding["betRival"], "");

    // Alone, the autopilot beats the race's time: the best time and the ghost follow; the money,
    // the place and the score do not move.
    const auto done = playToResults("time_trial.script", dir);
    EXPECT_EQ(done["moneyTotal"], money);
    EXPECT_EQ(done["ghostReplaced"], true);
    EXPECT_LT(done["runFrames"].get<int>(), raceFrames);
    EXPECT_EQ(done["track_userTimes"][kSlot0], done["elapsedSeconds"]);
    EXPECT_LT(done["track_userTimes"][kSlot0].get<double>(), raced["track_userTimes"][kSlot0].get<double>());
    EXPECT_EQ(done["track_userPositions"], raced["track_userPositions"]);
    EXPECT_EQ(done["track_userScores"], raced["track_userScores"]);
    EXPECT_EQ(done["totalScore"], raced["totalScore"]);
    EXPECT_EQ(done["trackFinishes"][kSlot0], 2) << "a finish all the same";
    const auto trialFrames = done["runFrames"].get<int>();

    // "again": straight into the same track, a time trial once more, with the new ghost.
    const auto again = play("time_trial_again.script", dir, "--frames 4000");
    EXPECT_EQ(again["currentScreen"], "play");
    EXPECT_EQ(again["currentTrack"], kCity2);
    EXPECT_EQ(again["timeTrial"], true);
    EXPECT_EQ(again["rivals"], 0);
    EXPECT_EQ(again["trackSelectWired"], false);
    EXPECT_EQ(again["ghostFrames"], trialFrames);
    EXPECT_EQ(again["moneyTotal"], money);

    // "continue": back to the selection screen, as after a race.
    const auto back = play("time_trial_continue.script", dir, "--frames 3600");
    EXPECT_EQ(back["currentScreen"], "chooseTrack");
    EXPECT_EQ(back["trackSelectWired"], true);
    EXPECT_EQ(back["timeTrial"], false);
    EXPECT_EQ(back["moneyTotal"], money);
    EXPECT_EQ(back["moneyBox"], std::to_string(money));
}

}  // namespace
