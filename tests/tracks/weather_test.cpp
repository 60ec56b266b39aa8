/*
 * Checks the rain layer of a race: which theme has it, how its drops move in a step and how the
 * weather option sets their number. A changed weatherLevel is followed by rebuildRain, which
 * applies it.
 */
#include <gtest/gtest.h>

#include "support/race_fixture.h"

using test::RaceFixture;

TEST(Weather, RainFallsOnCity1AboveTheHudAndWrapsAtANewX) {
    RaceFixture f(10);  // "city1"
    auto& g = f.g();
    ASSERT_TRUE(g.rain);
    EXPECT_EQ(g.rain->parent(), g.scene.raceRoot.get());
    // The last child is drawn on top of its siblings.
    EXPECT_EQ(g.scene.raceRoot->childIndex(g.rain.get()), static_cast<long>(g.scene.raceRoot->numChildren()) - 1);
    EXPECT_EQ(g.rainDrops.size(), 150u);
    for (const auto& drop : g.rainDrops) EXPECT_EQ(drop->parent(), g.rain.get());

    auto& drop = *g.rainDrops.front();
    drop.setPosition(100, 470);
    f.step();
    // A step adds 40: 470 becomes 510, which is 30 past 480.
    EXPECT_DOUBLE_EQ(drop.y(), 30);
    EXPECT_NE(drop.x(), 100);
    EXPECT_GE(drop.x(), 0);
    EXPECT_LT(drop.x(), 640);
    drop.setPosition(100, 200);
    f.step();
    EXPECT_DOUBLE_EQ(drop.y(), 240);
    // Without a wrap x stays put.
    EXPECT_DOUBLE_EQ(drop.x(), 100);
}

TEST(Weather, TheOptionRebuildsTheDrops) {
    RaceFixture f(10);
    auto& g = f.g();
    const struct {
        int level;
        // Fifty drops per level above 1; going up and down shows that old drops are removed.
        std::size_t drops;
    } cases[] = {{2, 50}, {4, 150}, {1, 0}, {3, 100}};
    for (const auto& c : cases) {
        g.weatherLevel = c.level;
        g.rebuildRain();
        EXPECT_EQ(g.rainDrops.size(), c.drops);
        EXPECT_EQ(g.rain->numChildren(), c.drops);  // "none" keeps the layer, empty
        EXPECT_TRUE(g.rain);
    }
    g.teardownRace();
    EXPECT_FALSE(g.rain);
    EXPECT_TRUE(g.rainDrops.empty());
}

TEST(Weather, OtherThemesHaveNoRainButKeepTheCount) {
    RaceFixture f(11);
    auto& g = f.g();
    EXPECT_FALSE(g.rain);
    g.weatherLevel = 2;
    g.rebuildRain();
    EXPECT_EQ(g.rainDropCount, 50);
    EXPECT_TRUE(g.rainDrops.empty());
}
