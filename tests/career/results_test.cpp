/*
 * Takes races over the finish line or past the time limit and checks the payout, bet, score,
 * bests, engine sound, adverts and input that follow. Finished stops just after finishRace, which
 * judges the bet, stops the race clock and starts the slowing-down sound at once. Prize, score and
 * bests are settled when the coasting bike stands still and the phase becomes Results, so a test
 * can still change betWon, the score parts or the career between construction and the next step.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "support/race_fixture.h"
#include "tracks/track_table.h"

using test::RaceFixture;

namespace {

std::string textOf(const game::Game& g, std::string_view name) {
    auto field = g.resultsScreen.clip->child<platform::TextField>(name);
    return field ? field->text() : "<missing " + std::string(name) + ">";
}

// A race on slot 1 ("desert1": prizes 800 / 600 / 400, bet 200, rival "bruise lee") that has just
// crossed the finish line at `place`, coasting from `speed`.
struct Finished : RaceFixture {
    // The base has already built the race when the bet is set here, so no challenger is drawn and
    // betWon has to be set by the test. With the default speed close to zero, two steps lead to
    // the results.
    Finished(int place, const std::string& betRival = "", int betAmount = 0, double speed = 0.005) : RaceFixture(1) {
        g().bet.betRival = betRival;
        g().bet.betAmount = betAmount;
        start();
        g().track.elapsedSeconds = 120;
        g().race.racePosition = place;
        g().rider.speed = speed;
        g().finishRace();
    }
};

}  // namespace

TEST(Results, PlacesPrizesAndBetsOnTheScreen) {
    const struct {
        int place;
        std::string rival;
        bool won;
        const char *suffix, *prize, *line1, *line2, *betMoney, *earned;
        // The purse starts at 200 and gains the prize plus or minus the stake: 200 + 800 + 200 =
        // 1200 for first place with the bet won, 200 + 0 - 200 = 0 for tenth with it lost.
        int money;
    } cases[] = {
        {1, "", false, "st!", "800", "no bets", "for this race", "", "800", 1000},
        {2, "", false, "nd!", "600", "no bets", "for this race", "", "600", 800},
        {3, "", false, "rd!", "400", "no bets", "for this race", "", "400", 600},
        {4, "", false, "th!", "0", "no bets", "for this race", "", "0", 200},
        {10, "", false, "th!", "0", "no bets", "for this race", "", "0", 200},
        {1, "bruise lee", true, "st!", "800", "you won the bet", "and won", "$ 200", "1,000", 1200},
        {10, "bruise lee", false, "th!", "0", "you lost the bet", "and lost", "$ 200", "-200", 0},
        {2, "bruise lee", false, "nd!", "600", "you lost the bet", "and lost", "$ 200", "400", 600},
    };
    for (const auto& c : cases) {
        Finished f(c.place, c.rival, c.rival.empty() ? 0 : 200);
        f.g().bet.betWon = c.won;
        f.step(2);  // coasts to a standstill
        ASSERT_EQ(f.g().race.racePhase, game::RacePhase::Results) << c.place;
        EXPECT_EQ(textOf(f.g(), "position_txt"), std::to_string(c.place));
        EXPECT_EQ(textOf(f.g(), "positionSuffix"), c.suffix);
        EXPECT_EQ(textOf(f.g(), "prizeMoney"), c.prize);
        EXPECT_EQ(textOf(f.g(), "raceTime"), "120 seconds");
        EXPECT_EQ(textOf(f.g(), "betLine1"), c.line1);
        EXPECT_EQ(textOf(f.g(), "betLine2"), c.line2);
        EXPECT_EQ(textOf(f.g(), "betMoney"), c.betMoney);
        EXPECT_EQ(textOf(f.g(), "totalEarned"), c.earned);
        EXPECT_EQ(f.g().progress.moneyTotal, c.money) << c.place << " " << c.rival;
        const auto hud = f.g().scene.raceLayer->child<platform::TextField>("speed_txt");
        EXPECT_EQ(hud->text(), "0");
    }
}

TEST(Results, ScoreAndBestsPerTrack) {
    Finished f(3);
    auto& g = f.g();
    g.raceStats.overtakeScore = 600;
    g.raceStats.topSpeedScore = 1200;
    g.raceStats.crashes = 2;
    g.career.track_userScores[0] = 500;
    g.career.totalScore = 1500;
    f.step(2);
    const long score = 600 + 1200 + (320 - 120) * 100;
    EXPECT_EQ(g.lastRaceScore, score);
    EXPECT_EQ(g.career.track_userScores[0], score);
    // The track's old best is taken out before the new one goes in: 1500 - 500 + 21800 = 22800.
    // Adding the score alone would count the track twice.
    EXPECT_EQ(g.career.totalScore, 1500 - 500 + score);
    EXPECT_EQ(g.career.track_userPositions[0], 3);
    EXPECT_EQ(g.career.track_userTimes[0], 120);
    EXPECT_FALSE(g.career.track_crashes[0]);  // crashed: the flag stays as it was
    EXPECT_TRUE(g.career.track_penalties[0]);  // no reset taken

    Finished worse(5);  // a worse run changes no best
    auto& w = worse.g();
    // These bests beat a run of place 5 in 120 seconds: a score is better when higher, a place and
    // a time when lower.
    w.career.track_userScores[0] = 999999;
    w.career.totalScore = 999999;
    w.career.track_userPositions[0] = 1;
    w.career.track_userTimes[0] = 60;
    worse.step(2);
    EXPECT_EQ(w.career.track_userScores[0], 999999);
    EXPECT_EQ(w.career.totalScore, 999999);
    EXPECT_EQ(w.career.track_userPositions[0], 1);
    EXPECT_EQ(w.career.track_userTimes[0], 60);
}

TEST(Results, FinishStartsTheDecelerationLoopFurtherInTheSlowerTheRider) {
    const struct {
        double speed;
        // The offset is 3600 ms times the share of full speed already lost. Full speed is 0.65
        // here, so 0.52 is 80 percent of it and starts 20 percent in, at 720 ms.
        double startMs;
    } cases[] = {{0.65, 0}, {0.325, 1800}, {0.0, 3600}, {0.52, 720}};
    for (const auto& c : cases) {
        Finished f(4, "", 0, c.speed);
        ASSERT_EQ(f.g().rider.topSpeed, 130);
        const auto& last = f.audio.played().back();
        EXPECT_EQ(last.cue, "EngineDecelSound");
        EXPECT_DOUBLE_EQ(last.startMs, c.startMs) << c.speed;
        EXPECT_EQ(f.g().rider.engineSoundState, "decelerate2");
        EXPECT_FALSE(f.g().raceClock.running());
    }
}

TEST(Results, BetIsJudgedAtTheFinishInstantAndLostOnATie) {
    const struct {
        // Tile times ten gives the strip. 100.05 is strip 1000.5, level with 1000.9 in whole
        // strips and so lost; 100.15 is 1001.5, one strip ahead and won.
        double riderTile, challengerStrip;
        bool won;
    } cases[] = {{100.05, 1000.9, false}, {100.15, 1000.9, true}, {99.0, 1000.0, false}, {100.5, 990, true}};
    for (const auto& c : cases) {
        RaceFixture f(1);
        f.g().teardownRace();
        f.g().bet.betRival = "bruise lee";
        f.g().bet.betAmount = 200;
        f.g().setupRace();  // the challenger is drawn with the bet on
        f.start();
        ASSERT_TRUE(f.g().scene.challenger);
        EXPECT_TRUE(f.g().scene.challenger->isChallenger);
        f.g().rider.currentTile = c.riderTile;
        f.g().scene.challenger->currentTile = c.challengerStrip;
        // No step follows, so the verdict and the beaten rival have to be recorded by finishRace
        // itself, before any coasting can change the order.
        f.g().finishRace();
        EXPECT_EQ(f.g().bet.betWon, c.won) << c.riderTile;
        EXPECT_EQ(f.g().progress.beatenRivals[0], c.won);
    }
}

TEST(Results, ChallengerIsOneOfRivalsFourToEightOnlyWithABet) {
    int seen[9] = {};
    for (int run = 0; run < 40; ++run) {
        RaceFixture f(1);
        EXPECT_FALSE(f.g().scene.challenger);
        f.g().teardownRace();
        f.g().bet.betRival = "bruise lee";
        // Seeded by run number before setupRace draws the challenger, so the draws vary between
        // runs yet repeat exactly whenever the test is run.
        f.runtime.random().reseed(static_cast<std::uint64_t>(run));
        f.g().setupRace();
        int marked = 0;
        for (std::size_t i = 0; i < f.g().scene.vehicles.size(); ++i)
            if (f.g().scene.vehicles[i]->isChallenger) {
                ++marked;
                ++seen[i];
            }
        EXPECT_EQ(marked, 1);
    }
    // Indexes 0 to 3 must stay at zero, while 6, in the middle of the range 4 to 8, has to turn up
    // within 40 runs.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(seen[i], 0);
    EXPECT_GT(seen[6], 0);
}

TEST(Results, TimeOutPaysNothingAndCoastingOverTheLineGivesNoTimeBonus) {
    RaceFixture f(11);
    auto& g = f.g();
    f.start();
    g.track.elapsedSeconds = 319;
    g.rider.speed = 0.3;
    f.step(30);  // the 320th second
    EXPECT_EQ(g.race.racePhase, game::RacePhase::TimeOut);
    f.step(40);
    EXPECT_EQ(g.race.racePhase, game::RacePhase::TimeOutEnd);
    EXPECT_EQ(g.progress.moneyTotal, 200);
    ASSERT_TRUE(g.timeOutScreen);
    EXPECT_EQ(g.timeOutScreen.clip->parent(), g.root.get());

    RaceFixture over(11);
    auto& o = over.g();
    over.start();
    // Each code covers five tiles and the line lies seven codes before the end: 100 codes would
    // put it at tile 5 * 93 = 465.
    const double finishTile = 5.0 * (static_cast<double>(o.track.trackCodes.size()) - 7);
    o.track.elapsedSeconds = 319;
    // Near enough to roll over the line, but not before the last second has run out.
    o.rider.currentTile = finishTile - 17;
    o.rider.speed = 0.6;
    o.race.racePosition = 4;
    over.step(30);
    EXPECT_EQ(o.race.racePhase, game::RacePhase::TimeOut);
    over.step(120);  // it rolls over the finish line while coasting
    EXPECT_TRUE(o.race.finishTriggered);
    EXPECT_EQ(o.race.racePhase, game::RacePhase::Results);
    EXPECT_EQ(o.lastRaceScore, o.raceStats.overtakeScore + o.raceStats.topSpeedScore);  // (320 - 320) * 100
}

TEST(Results, ScreenIgnoresInputUntilItsButtonsHaveFadedIn) {
    Finished f(1);
    auto& g = f.g();
    f.step(2);
    ASSERT_TRUE(g.resultsScreen);
    EXPECT_EQ(g.resultsScreen.clip->parent(), g.scene.raceLayer.get());
    EXPECT_DOUBLE_EQ(g.resultsScreen.clip->x(), 135);
    // Space would continue from an active screen; here it comes too early and must leave the phase
    // unchanged.
    f.stage().keyDown(32);
    f.step(100);  // 3.4 s in
    EXPECT_FALSE(g.resultsActive);
    EXPECT_EQ(g.race.racePhase, game::RacePhase::Results);
    f.step(45);  // past 4.7 s
    EXPECT_TRUE(g.resultsActive);
    const auto cont = g.resultsScreen.clip->childByName("continue_btn");
    EXPECT_DOUBLE_EQ(cont->x(), 262);
    EXPECT_DOUBLE_EQ(cont->y(), 281);
    EXPECT_DOUBLE_EQ(cont->alpha(), 1);
    EXPECT_DOUBLE_EQ(g.resultsScreen.clip->childByName("promo_btn")->y(), 255);
    EXPECT_DOUBLE_EQ(g.resultsScreen.clip->child<platform::TextField>("totalEarned")->alpha(), 1);
    f.ads.calls.clear();
    f.stage().keyDown(13);
    EXPECT_EQ(f.ads.calls, (std::vector<std::string>{"moreGames"}));
}

TEST(Results, FailingAdvertsNeverStopTheResults) {
    Finished f(1);
    // Set after construction, so the failures hit the step that brings up the results; the prize
    // must still be paid, 200 + 800 = 1000.
    f.ads.failing = {"hideKeyboard", "moreGames"};
    f.ads.calls.clear();
    f.step(2);
    EXPECT_EQ(f.g().race.racePhase, game::RacePhase::Results);
    // The failed hide skips the half-page advert of the same guarded step.
    EXPECT_EQ(f.ads.calls, (std::vector<std::string>{"hideKeyboard"}));
    EXPECT_EQ(f.g().progress.moneyTotal, 1000);
    f.step(150);
    f.g().openMoreGames();  // fails quietly
    EXPECT_TRUE(f.g().resultsActive);
}
