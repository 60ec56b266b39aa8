// The achievements: what each rule earns, that an earned flag stays, the finish counts behind the
// pass flags, and what a race shows when one is earned.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "career/achievements.h"
#include "platform/display/text_field.h"
#include "support/race_fixture.h"
#include "tracks/track_table.h"

namespace {

using game::Achievement;

// Turns the flags earnAchievements reports into a list in enum order, so an expected list must
// follow that order too. The call also sets the flags in the career passed in, so a second call on
// the same career gives just what is new. A score of -1 earns neither score achievement.
std::vector<Achievement> earnedFrom(game::CareerRecord& career, const game::RaceStats& race, long score = -1) {
    const auto earned = game::earnAchievements(career, &race, score);
    std::vector<Achievement> list;
    for (std::size_t i = 0; i < game::kAchievementCount; ++i)
        if (earned[i]) list.push_back(static_cast<Achievement>(i));
    return list;
}

TEST(Achievements, EachRuleEarnsItsFlagsFromTheRaceAndTheCareer) {
    struct Case {
        const char* what;
        game::RaceStats race;
        long score;
        std::vector<Achievement> earned;
    };
    game::RaceStats topSpeed;
    topSpeed.topSpeedReached = true;
    // A run of ten seconds meets the goals of 5 and 10 seconds but not that of 20, so one race can
    // earn several steps of a ladder at once.
    game::RaceStats run10;
    run10.topSpeedReached = true;
    run10.longestTopSpeedRun = 10;
    game::RaceStats overtakes14;
    overtakes14.overtakes = 14;
    const Case cases[] = {
        {"nothing yet", {}, -1, {}},
        {"top speed touched", topSpeed, -1, {Achievement::TopSpeedReached}},
        {"ten seconds held", run10, -1,
         {Achievement::TopSpeedReached, Achievement::TopSpeed5Seconds, Achievement::TopSpeed10Seconds}},
        {"fourteen overtakes", overtakes14, -1, {Achievement::Overtakes5, Achievement::Overtakes10}},
        {"a score just under x", {}, game::kScoreAchievementPoints - 1, {}},
        {"a score of x", {}, game::kScoreAchievementPoints, {Achievement::Points}},
        {"a score of 2x", {}, 2 * game::kScoreAchievementPoints, {Achievement::Points, Achievement::DoublePoints}},
    };
    for (const Case& c : cases) {
        // A fresh career for each case, because flags set by one case would keep the next from
        // reporting them.
        game::CareerRecord career;
        EXPECT_EQ(earnedFrom(career, c.race, c.score), c.earned) << c.what;
        // Walks through every flag, not just the expected ones, so a rule that sets a flag without
        // reporting it, or reports one without setting it, fails here.
        for (std::size_t i = 0; i < game::kAchievementCount; ++i) {
            const auto a = static_cast<Achievement>(i);
            const bool expected = std::find(c.earned.begin(), c.earned.end(), a) != c.earned.end();
            EXPECT_EQ(career.*game::achievementInfo(a).flag, expected) << c.what << ": " << game::achievementInfo(a).title;
        }
    }
}

TEST(Achievements, EveryTrackRulesCountTheCareersBestsAndAnEarnedFlagNeverGoesBack) {
    game::CareerRecord career;
    // Second place on every track counts as finished but not as won, so the first call earns
    // AllTracksFinished alone.
    career.track_userPositions.fill(2);
    career.track_crashes.fill(true);
    // A true entry means the track was ridden without a crash. Clearing index 14, slot 15, leaves
    // 14 of 15, and the progress below must read 14.
    career.track_crashes[14] = false;
    EXPECT_EQ(earnedFrom(career, {}), std::vector<Achievement>{Achievement::AllTracksFinished});
    EXPECT_EQ(game::achievementProgress(Achievement::AllTracksWithoutCrash, {&career, nullptr, -1}), 14);
    career.track_userPositions.fill(1);
    career.track_crashes[14] = true;
    // AllTracksFinished is still met here but is absent from the list, because the first call
    // already set its flag.
    EXPECT_EQ(earnedFrom(career, {}), (std::vector<Achievement>{Achievement::AllTracksWon, Achievement::AllTracksWithoutCrash}));

    // Earned: neither given again nor taken away by a worse race or career.
    career.achievement_overtakings_15 = true;
    career.track_userPositions.fill(game::kNeverFinished);
    EXPECT_TRUE(earnedFrom(career, {}).empty());
    EXPECT_TRUE(career.achievement_allTracksCompleted && career.achievement_allTracksCompleted_firstPosition &&
                career.achievement_overtakings_15);
}

TEST(Achievements, ProgressIsTheBestOfTheRecordsAndTheRaceCappedAtTheGoal) {
    game::CareerRecord career;
    // Progress takes the larger of record and race: 7 overtakes against 4 give 7, cut to 5 where
    // the goal is 5, and a run of 3 against 6 gives 6.
    career.record_mostOvertakes = 7;
    career.record_longestTopSpeedRun = 3;
    career.track_userScores[4] = 12000;
    game::RaceStats race;
    race.overtakes = 4;
    race.longestTopSpeedRun = 6;
    const game::AchievementFacts facts{&career, &race, -1};
    EXPECT_EQ(game::achievementProgress(Achievement::Overtakes10, facts), 7);
    EXPECT_EQ(game::achievementProgress(Achievement::Overtakes5, facts), 5);
    EXPECT_EQ(game::achievementProgress(Achievement::TopSpeed20Seconds, facts), 6);
    EXPECT_EQ(game::achievementProgress(Achievement::DoublePoints, facts), 12000);
    // Keeping the records can only raise them: 4 overtakes leave the 7 alone, while the run of 6
    // replaces the 3.
    game::keepRaceRecords(career, race);
    EXPECT_EQ(career.record_mostOvertakes, 7);
    EXPECT_EQ(career.record_longestTopSpeedRun, 6);
}

TEST(Achievements, TitlesOfTheScoreAchievementsNameTheirPoints) {
    for (const Achievement a : {Achievement::Points, Achievement::DoublePoints}) {
        const auto& info = game::achievementInfo(a);
        // rfind with position 0 can match just at the start, so the title has to begin with the
        // goal and a changed goal needs a changed title.
        EXPECT_EQ(std::string(info.title).rfind(std::to_string(info.goal) + " POINTS", 0), 0u) << info.title;
    }
}

TEST(Achievements, PassFlagsAreSetAtTheTenthTwentiethAndThirtiethFinishOfATrack) {
    game::CareerRecord career;
    // Two calls are needed: the first brings the count to 9, which sets nothing, and the second to
    // 10.
    career.track_finishes[2] = 8;
    EXPECT_TRUE(game::countFinish(career, 2).none());
    // to_string writes the highest bit first, so "001" is bit 0, the tenth finish, the same index
    // passLine takes.
    EXPECT_EQ(game::countFinish(career, 2).to_string(), "001");
    EXPECT_EQ(game::passLine(0), "10 FINISHES OF THIS TRACK");
    EXPECT_TRUE(career.track_10passes[2]);
    EXPECT_FALSE(career.track_10passes[1] || career.track_20passes[2]);
    // A store that already holds a flag keeps it and shows no banner for it again.
    career.track_finishes[5] = 29;
    career.track_20passes[5] = true;
    EXPECT_EQ(game::countFinish(career, 5).to_string(), "101");  // the 10th and 30th, not the 20th
    EXPECT_TRUE(game::countFinish(career, game::kTrackSlots).none());  // no such track: nothing
}

TEST(Achievements, ARaceShowsTheBannerWhenTopSpeedIsFirstReachedAndTheResultsCountTheFinish) {
    test::RaceFixture race(11);
    game::Game& g = race.g();
    race.start();
    g.rider.keyAccelerate = true;
    for (int i = 0; i < 600 && !g.raceStats.topSpeedReached; ++i) race.step();
    ASSERT_TRUE(g.raceStats.topSpeedReached);
    race.step();
    EXPECT_TRUE(g.career.achievement_250_reached);
    EXPECT_EQ(g.banner.shown(), "TOP SPEED REACHED");
    ASSERT_TRUE(g.banner.clip && g.banner.clip->visible());
    race.step(game::AchievementBanner::kBannerFrames);
    EXPECT_EQ(g.banner.shown(), "");
    EXPECT_FALSE(g.banner.clip->visible());

    // The results: the finish is counted and the score's achievement shown.
    g.track.elapsedSeconds = 60;
    // Sets the phase directly instead of riding to the line; the rider is almost still, so two
    // steps bring up the results. With 60 of 320 seconds gone the time bonus is about 26000
    // points, which carries the score past the points goal.
    g.race.racePhase = game::RacePhase::End;
    g.rider.speed = 0.005;
    race.step(2);
    EXPECT_EQ(g.race.racePhase, game::RacePhase::Results);
    EXPECT_EQ(g.career.track_finishes[10], 1);
    EXPECT_TRUE(g.career.achievement_achieved_x_points);
    EXPECT_EQ(g.banner.shown(), game::achievementInfo(Achievement::Points).title);
}

}  // namespace

namespace {

TEST(RecordsScreen, ShowsEveryAchievementEarnedOrHowFarAndEachTracksBests) {
    test::RaceFixture fixture(11);
    game::Game& g = fixture.g();
    g.teardownRace();
    g.career.achievement_250_reached = true;
    g.career.record_mostOvertakes = 3;
    g.career.track_userPositions[10] = 2;
    g.career.track_userTimes[10] = 125;
    g.career.track_userScores[10] = 21500;
    g.career.track_finishes[10] = 4;
    g.career.totalScore = 21500;
    bool closed = false;
    g.openRecordsPanel([&] { closed = true; });
    ASSERT_TRUE(g.recordsPanel.clip);
    const auto text = [&](const std::string& name) {
        const auto field = g.recordsPanel.clip->child<platform::TextField>(name);
        return field ? field->text() : std::string("(missing)");
    };
    EXPECT_EQ(text("ach0_txt"), "TOP SPEED REACHED");
    EXPECT_EQ(text("state0_txt"), "EARNED");
    EXPECT_TRUE(g.recordsPanel.clip->childByName("earned0")->visible());
    EXPECT_FALSE(g.recordsPanel.clip->childByName("open0")->visible());
    EXPECT_EQ(text("state6_txt"), "3 / 5");
    EXPECT_EQ(text("state9_txt"), "1 / 15");
    // Fields are numbered by index but titled with the table's number: index 10 is slot 11, shown
    // as "TRACK 1".
    EXPECT_EQ(text("track10_txt"), "TRACK " + std::string(game::trackTable()[10].tN));
    EXPECT_EQ(text("place10_txt"), "2");
    EXPECT_EQ(text("time10_txt"), "2:05");
    EXPECT_EQ(text("score10_txt"), "21500");
    EXPECT_EQ(text("runs10_txt"), "4");
    // Index 0 has no finish stored, so place and time show a dash instead of a number.
    EXPECT_EQ(text("place0_txt"), "-");
    EXPECT_EQ(text("time0_txt"), "-");
    EXPECT_EQ(text("career_txt"), "21500");
    g.closeRecordsPanel();
    EXPECT_TRUE(closed);
    EXPECT_FALSE(g.recordsPanel.clip);
}

}  // namespace
