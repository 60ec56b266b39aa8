#include <gtest/gtest.h>

#include <cmath>

#include "support/race_fixture.h"
#include "tracks/track_layouts.h"

using test::RaceFixture;

namespace {

// A straight, flat track of `n` codes 5500 with the start line at code 1.
std::vector<int> straightTrack(int n) {
    std::vector<int> codes(static_cast<std::size_t>(n), 5500);
    codes[1] = 55009;
    return codes;
}

}  // namespace

TEST(StripWalk, StraightFlatRoadStacksStripsByTheProjection) {
    RaceFixture f(11, straightTrack(60));
    f.step();
    const auto road1 = f.piecesOf("City2_road1");
    const auto decks = f.piecesOf("City2_bridge");  // bottom to top: farthest first
    ASSERT_FALSE(road1.empty());
    ASSERT_EQ(decks.size(), 160u);
    // The nearest road piece lies on the nearest strip; the decks stand on the strip after theirs.
    const auto& nearestRoad = road1.back();
    EXPECT_DOUBLE_EQ(nearestRoad->y(), 480);
    EXPECT_DOUBLE_EQ(nearestRoad->x(), 320);
    EXPECT_DOUBLE_EQ(nearestRoad->scaleX(), 1);
    const double expected[] = {473, 466.191, 459.567, 453.123, 446.855};
    for (int j = 0; j < 5; ++j) {
        const auto& deck = decks[decks.size() - 1 - static_cast<std::size_t>(j)];
        EXPECT_NEAR(deck->y(), expected[j], 5e-4) << "strip " << j + 1;
        EXPECT_DOUBLE_EQ(deck->x(), 320);
        EXPECT_NEAR(deck->scaleX(), 1 / std::pow(1.028, j + 1), 1e-12);
    }
    // The second road piece lies on sub-step 5, the sixth strip.
    const auto road2 = f.piecesOf("City2_road2");
    ASSERT_FALSE(road2.empty());
    EXPECT_NEAR(road2.back()->y(), 446.855, 5e-4);
    // The last strip lies about 254 px above the bottom edge.
    EXPECT_NEAR(480 - decks.front()->y(), 254, 1.5);
}

TEST(StripWalk, DrawDistanceFollowsTheDetailLevel) {
    RaceFixture f(11, straightTrack(60));
    const std::pair<int, std::size_t> cases[] = {{1, 130}, {2, 140}, {3, 150}, {4, 160}};
    for (auto [level, strips] : cases) {
        f.g().race.detailLevel = level;
        f.step();
        EXPECT_EQ(f.g().race.drawDistance, static_cast<int>(strips));
        EXPECT_EQ(f.piecesOf("City2_bridge").size(), strips) << "level " << level;
    }
}

TEST(StripWalk, CurveHoldsPastTheLastCodeAndNoHillIsAdded) {
    // Five codes; the last one bends hard left. Past it every code is missing.
    RaceFixture f(11, {5500, 55009, 5500, 5500, 1500});
    f.g().rider.currentTile = 20;
    f.step();
    EXPECT_DOUBLE_EQ(f.g().road.curveValue, 0.06);
    const auto decks = f.piecesOf("City2_bridge");
    ASSERT_EQ(decks.size(), 160u);
    // Bending left: each farther strip lies further left by a growing step, while the y spacing
    // stays that of a flat road.
    double lastX = decks.back()->x(), lastY = decks.back()->y();
    double lastStep = 0;
    for (auto it = decks.rbegin() + 1; it != decks.rend(); ++it) {
        const double step = lastX - (*it)->x();
        EXPECT_GT(step, lastStep - 1e-9);
        EXPECT_LT((*it)->y(), lastY);
        lastStep = step;
        lastX = (*it)->x();
        lastY = (*it)->y();
    }
    EXPECT_NEAR(480 - decks.front()->y(), 254, 1.5);
}

TEST(StripWalk, FinishLinePassesOverTheStartLineAndFiresAtTheFinish) {
    RaceFixture f(11);
    const auto& codes = f.g().track.trackCodes;
    const long finishIndex = static_cast<long>(codes.size()) - 7;
    ASSERT_EQ(codes[static_cast<std::size_t>(finishIndex)] % 10, 9);
    f.start();

    f.g().rider.currentTile = 5;  // on the start line
    f.step();
    EXPECT_FALSE(f.g().race.finishTriggered);
    EXPECT_EQ(f.g().race.racePhase, game::RacePhase::Race);

    f.g().rider.currentTile = 5.0 * finishIndex - 0.5;  // just before the finish line
    f.step();
    EXPECT_FALSE(f.g().race.finishTriggered);
    f.g().rider.currentTile = 5.0 * finishIndex;
    f.step();
    EXPECT_TRUE(f.g().race.finishTriggered);
    EXPECT_EQ(f.g().race.racePhase, game::RacePhase::End);
    // The progress bar shows f / (f + 1) at the line.
    const auto bar = f.g().scene.raceLayer->childByName("progressBar");
    EXPECT_NEAR(bar->scaleX(), static_cast<double>(finishIndex) / (finishIndex + 1), 1e-12);
}

TEST(Background, WrapsOnBothSides) {
    RaceFixture f(11, straightTrack(60));
    f.step();
    auto& bg = *f.g().scene.bg;
    auto& bg2 = *f.g().scene.bg2;
    const double w = bg.width();
    ASSERT_GT(w, 760) << "the background must be wider than the stage plus the wrap margins";
    const struct {
        double startX;
        double bgX;
        bool secondShown;
        double secondX;
    } cases[] = {
        {-w - 60, -62, false, 0},            // left copy gone: bg jumps to where bg2 stood
        {-w + 100, -w + 100, true, 98},      // right edge inside: bg2 to its right
        {100, 100, true, 100 - w + 2},       // left edge inside: bg2 to its left
        {720, 720 - w + 2, false, 0},        // bg off to the right: it wraps back
        {-200, -200, false, 0},              // covers the stage on its own
    };
    for (const auto& c : cases) {
        bg.setX(c.startX);
        f.step();
        EXPECT_NEAR(bg.x(), c.bgX, 1e-9) << c.startX;
        const bool shown = bg2.parent() == f.g().scene.backgroundLayer.get();
        EXPECT_EQ(shown, c.secondShown) << c.startX;
        if (c.secondShown) {
            EXPECT_NEAR(bg2.x(), c.secondX, 1e-9) << c.startX;
            EXPECT_EQ(f.g().scene.backgroundLayer->childIndex(&bg2), 1);  // between the ground and bg
        }
    }
}

TEST(StripWalk, PiecesOfAStripGoBeneathTheNearerStrips) {
    RaceFixture f(11, straightTrack(60));
    f.step();  // phase "start": rivals stand at strips 20, 30, ..., 100
    const auto& layer = *f.g().scene.stripLayer;
    // On a flat road, bottom to top means from far to near.
    double previous = -1e9;
    for (const auto& child : layer.children()) {
        EXPECT_GE(child->y(), previous - 1e-9) << child->className();
        previous = child->y();
    }
    // The first rival (strip 20) lies directly above its strip's deck and directly beneath the
    // road piece of its own strip (sub-step 0).
    const auto& rival = f.g().scene.vehicles.front()->clip;
    const long at = layer.childIndex(rival.get());
    ASSERT_GT(at, 0);
    EXPECT_EQ(layer.childAt(static_cast<std::size_t>(at) + 1)->className(), "City2_road1");
    EXPECT_DOUBLE_EQ(layer.childAt(static_cast<std::size_t>(at) + 1)->y(), rival->y());
    EXPECT_EQ(layer.childAt(static_cast<std::size_t>(at) - 1)->className(), "City2_bridge");
    EXPECT_LT(layer.childAt(static_cast<std::size_t>(at) - 1)->y(), rival->y());
}

TEST(StripWalk, StartPhasePictureIsTheSameFromFrameToFrame) {
    RaceFixture f(3);
    f.step();
    std::vector<std::tuple<std::string, double, double>> first;
    for (const auto& c : f.g().scene.stripLayer->children()) first.emplace_back(c->className(), c->x(), c->y());
    f.step(5);
    std::vector<std::tuple<std::string, double, double>> later;
    for (const auto& c : f.g().scene.stripLayer->children()) later.emplace_back(c->className(), c->x(), c->y());
    EXPECT_EQ(first, later);
}

TEST(StripWalk, FarEndConvergesNearTheCentreWithTheRiderOffToOneSide) {
    RaceFixture f(11, straightTrack(60));
    f.g().road.roadX = 200;  // the rider rides right of the road centre
    f.g().road.roadSlope = 0.03 * (200 - 320);
    f.step();
    const auto decks = f.piecesOf("City2_bridge");
    EXPECT_DOUBLE_EQ(decks.back()->x(), 200 - 0.03 * (200 - 320) / 1.028);  // the first advance
    EXPECT_NEAR(decks.front()->x(), 320, 10);
}

TEST(StripWalk, TheRidersOwnTileNeverShowsItsSlice) {
    std::vector<int> codes = straightTrack(60);
    codes[2] = 55510;  // pickups on tiles 20 to 29
    RaceFixture f(11, codes);
    f.g().rider.currentTile = 20;  // exactly on the first strip of tile 20
    f.step();
    EXPECT_EQ(f.piecesOf("Collection1_5").size(), 9u);  // tiles 21 to 29
}

TEST(RaceFrame, PositionTextKeepsItsLastRacingValueAfterTheFinish) {
    RaceFixture f(11, straightTrack(60));
    f.start();
    auto& g = f.g();
    g.race.racePosition = 4;
    g.rider.speed = 0.3;
    g.finishRace();
    for (auto& rival : g.scene.vehicles) rival->currentTile = 0;  // all behind: would count as 1st
    f.step(10);
    EXPECT_EQ(g.race.racePhase, game::RacePhase::End);
    EXPECT_EQ(g.scene.raceLayer->child<platform::TextField>("position_txt")->text(), "4");
    const double rivalAt = g.scene.vehicles[0]->currentTile;
    f.step(30);  // coasted to a standstill: the results, rivals still riding
    EXPECT_EQ(g.race.racePhase, game::RacePhase::Results);
    EXPECT_GT(g.scene.vehicles[0]->currentTile, rivalAt);
    EXPECT_EQ(g.rider.speed, 0);
}
