// The race's score lines on the results screen: overtakes, top speed, time bonus and total, under
// the rest of the screen, faded in as the buttons come.

#include <gtest/gtest.h>

#include "platform/display/text_field.h"
#include "support/race_fixture.h"

using test::RaceFixture;

namespace {

constexpr const char* kLines[] = {"scoreOvertakes", "scoreTopSpeed", "scoreTimeBonus", "scoreTotal"};

}  // namespace

TEST(ResultsScoreLines, ShowTheRacesScoreAsTheResultsComputeIt) {
    RaceFixture f(1);
    auto& g = f.g();
    f.start();
    g.track.elapsedSeconds = 95;
    g.raceStats.overtakeScore = 600;
    g.raceStats.topSpeedScore = 1300;
    g.rider.speed = 0.005;
    g.finishRace();
    f.step(2);
    ASSERT_EQ(g.race.racePhase, game::RacePhase::Results);
    const std::string expected[] = {"600", "1300", "22500", "24400"};
    for (std::size_t i = 0; i < 4; ++i) {
        const auto field = g.resultsScreen.clip->child<platform::TextField>(kLines[i]);
        ASSERT_TRUE(field) << kLines[i];
        EXPECT_EQ(field->text(), expected[i]);
        EXPECT_EQ(field->alpha(), 0) << "faded in with the rest of the screen";
    }
    EXPECT_EQ(g.lastRaceScore, 24400);

    // Under the panel and its buttons, on the stage.
    const double panelBottom = g.resultsScreen.clip->localToGlobal({0, 300}).y;
    const double buttonsBottom = g.resultsScreen.clip->localToGlobal({0, 281}).y + 40;
    for (const char* name : kLines) {
        const platform::Rect b = g.resultsScreen.clip->childByName(name)->bounds(nullptr);
        EXPECT_GT(b.y, std::max(panelBottom, buttonsBottom) - 1) << name;
        EXPECT_LE(b.bottom(), 480) << name;
    }

    f.step(3 * 30);  // 3 s: the screen's own lines are coming in, the score not yet
    for (const char* name : kLines) EXPECT_EQ(g.resultsScreen.clip->childByName(name)->alpha(), 0) << name;
    f.step(60);  // 5 s: all faded in, and the screen takes input
    for (const char* name : kLines) EXPECT_DOUBLE_EQ(g.resultsScreen.clip->childByName(name)->alpha(), 1) << name;
    EXPECT_TRUE(g.resultsActive);
}
