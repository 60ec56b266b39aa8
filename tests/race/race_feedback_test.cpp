// The feedback a player expects: score popups as overtakes score, the crash flash, the clock.

#include <gtest/gtest.h>

#include "platform/display/text_field.h"
#include "support/race_fixture.h"

using test::RaceFixture;

namespace {

std::vector<int> flatTrack() {
    std::vector<int> codes(80, 5500);
    codes[1] = 55009;
    return codes;
}

struct Racing : RaceFixture {
    Racing() : RaceFixture(11, flatTrack()) { start(); }
    // A rival just ahead, slower than the rider and in the overtake band, passed next frame.
    void passRival(std::size_t index) {
        auto& rival = *g().scene.vehicles[index];
        const double riderStrip = std::floor(g().rider.currentTile * 10);
        rival.currentTile = riderStrip - 0.5;  // already behind the rider's strip
        rival.speed = rival.aimedSpeed = rival.aimedSpeed_original = 0;
        rival.clip->setX(300);
        rival.overtaken = false;
    }
    std::vector<std::string> popups() { return g().scorePopupTexts(); }
};

}  // namespace

TEST(ScorePopups, AnOvertakeShowsItsPointsInTheFrameItScoresForASecond) {
    Racing f;
    auto& g = f.g();
    g.rider.speed = 0.3;
    f.step();
    ASSERT_TRUE(f.popups().empty());
    f.passRival(0);
    f.step();
    ASSERT_EQ(g.raceStats.overtakeScore, 100);
    EXPECT_EQ(f.popups(), std::vector<std::string>{"+100"});
    const auto clip = g.feedback.popups.front().clip;
    EXPECT_EQ(clip->parent(), g.scene.raceLayer.get());
    // Under the position box, clear of the road: right of the road's far end, above the horizon.
    const platform::Rect b = clip->bounds(nullptr);
    EXPECT_GT(b.x, 470);
    EXPECT_LE(b.right(), 640);
    EXPECT_GT(b.y, 66);
    EXPECT_LT(b.bottom(), 180);

    f.passRival(1);  // the second of the combo
    f.step();
    EXPECT_EQ(f.popups(), (std::vector<std::string>{"COMBO x2 +200", "+100"}));
    f.step(29);  // the first has shown for 30 frames: gone; the second shows on
    EXPECT_EQ(f.popups(), std::vector<std::string>{"COMBO x2 +200"});
    f.step();
    EXPECT_TRUE(f.popups().empty());
    EXPECT_FALSE(clip->visible());
    EXPECT_LT(clip->alpha(), 0.2);  // it faded out before it went
}

TEST(ScorePopups, ACrashRestartsTheComboAndOnlyThreeShowAtOnce) {
    Racing f;
    auto& g = f.g();
    g.rider.speed = 0.3;
    for (std::size_t i = 0; i < 4; ++i) {
        f.passRival(i);
        f.step();
    }
    EXPECT_EQ(f.popups(), (std::vector<std::string>{"COMBO x4 +400", "COMBO x3 +300", "COMBO x2 +200"}));
    g.race.comboCount = 0;  // as a crash leaves it
    f.passRival(5);
    f.step();
    EXPECT_EQ(f.popups().front(), "+100");
    EXPECT_EQ(g.raceStats.overtakeScore, 1000 + 100);  // the score itself is as it always was
}

TEST(CrashFlash, ACrashShakesTheBikeLayerRedAndItSettles) {
    Racing f;
    auto& g = f.g();
    g.rider.speed = 0.5;
    auto& rival = *g.scene.vehicles[0];
    rival.currentTile = std::floor(g.rider.currentTile * 10) + 6;  // close ahead, on the bike
    rival.swayValue = 0;
    rival.speed = rival.aimedSpeed = rival.aimedSpeed_original = 0.01;
    f.step();
    f.step();
    ASSERT_EQ(g.raceStats.crashes, 1);
    EXPECT_GT(g.feedback.crashFramesLeft, 0);
    EXPECT_GT(g.scene.bikeLayer->colorEffect().tintAmount, 0.3);
    EXPECT_NE(g.scene.bikeLayer->x(), 0);
    f.step(14);
    EXPECT_EQ(g.scene.bikeLayer->x(), 0);
    EXPECT_TRUE(g.scene.bikeLayer->colorEffect().isIdentity());
    EXPECT_DOUBLE_EQ(g.scene.playerBike->x(), 320);  // the bike itself never moves sideways
}

TEST(RaceClock, ShowsTheLastThirtySecondsRedInTheLastTen) {
    Racing f;
    auto& g = f.g();
    const auto clock = g.scene.raceLayer->childByName("clock_mc");
    ASSERT_TRUE(clock);
    const auto text = clock->child<platform::TextField>("time_txt");
    const struct {
        double elapsed;
        bool shown;
        const char* text;
        bool red;
    } cases[] = {{0, false, "", false},      {289, false, "", false},    {290, true, "0:30", false},
                 {305, true, "0:15", false}, {310, true, "0:10", true},  {319, true, "0:01", true}};
    for (const auto& c : cases) {
        g.track.elapsedSeconds = c.elapsed;
        f.step();
        EXPECT_EQ(clock->visible(), c.shown) << c.elapsed;
        if (!c.shown) continue;
        EXPECT_EQ(text->text(), c.text) << c.elapsed;
        EXPECT_EQ(text->style().colour.g < 128, c.red) << c.elapsed;
    }
    g.finishRace();  // after the finish the clock goes
    f.step();
    EXPECT_FALSE(clock->visible());
}

TEST(RaceClock, TheRaceTimeShowsThroughoutBesideThePosition) {
    Racing f;
    auto& g = f.g();
    const auto time = g.scene.raceLayer->child<platform::TextField>("raceTime_txt");
    ASSERT_TRUE(time);
    EXPECT_TRUE(time->visible());
    // Beside the position box, small: right of the progress bar, level with the position.
    const platform::Rect at = time->bounds(nullptr);
    const platform::Rect position = g.scene.raceLayer->childByName("position_txt")->bounds(nullptr);
    EXPECT_GT(at.x, 468);
    EXPECT_LT(at.x + at.width, position.x);
    EXPECT_LT(at.height, position.height);
    const struct {
        double elapsed;
        const char* text;
    } cases[] = {{0, "0:00"}, {9.6, "0:09"}, {74, "1:14"}, {290, "4:50"}, {319, "5:19"}};
    for (const auto& c : cases) {
        g.track.elapsedSeconds = c.elapsed;
        f.step();
        EXPECT_EQ(time->text(), c.text) << c.elapsed;
        EXPECT_TRUE(time->visible());
    }
}

TEST(RaceClock, ClockTextIsMinutesAndSeconds) {
    const struct {
        long seconds;
        const char* text;
    } cases[] = {{0, "0:00"}, {5, "0:05"}, {60, "1:00"}, {74, "1:14"}, {600, "10:00"}, {-3, "0:00"}};
    for (const auto& c : cases) EXPECT_EQ(game::clockText(c.seconds), c.text) << c.seconds;
}
