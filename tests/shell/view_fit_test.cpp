#include <gtest/gtest.h>

#include "support/race_fixture.h"
#include "support/track_select_fixture.h"

namespace {

constexpr platform::Rect kWholeStage{0, 0, 640, 480};
constexpr platform::Rect kWide{-240, 0, 1120, 480};  // 21:9

platform::Point positionOf(const game::Game& g, std::string_view hudChild) {
    const auto child = g.scene.raceLayer->childByName(hudChild);
    return child ? platform::Point{child->x(), child->y()} : platform::Point{-9999, -9999};
}

}  // namespace

// On a wide output the race's HUD keeps to the output's corners and the progress bar to its
// centre; back on a 4:3 output everything is where the art put it. The race's world needs no
// backdrop.
TEST(ViewFit, RaceHudKeepsToTheCornersOfTheOutput) {
    test::RaceFixture race(11);
    game::Game& g = race.g();
    race.step();
    const struct {
        const char* child;
        double shiftX;  // on the 21:9 output
    } cases[] = {
        {"speed_txt", -240}, {"speedPanel", -240}, {"moreGames_btn", -240},
        {"position_txt", 240}, {"positionPanel", 240}, {"nitroBar", 240}, {"nitroPanel", 240}, {"nitroTicks", 240},
        {"progressBar", 0},
    };
    std::vector<platform::Point> homes;
    for (const auto& c : cases) homes.push_back(positionOf(g, c.child));

    race.stage().setVisibleRect(kWide);
    race.step();
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const platform::Point now = positionOf(g, cases[i].child);
        EXPECT_DOUBLE_EQ(now.x, homes[i].x + cases[i].shiftX) << cases[i].child;
        EXPECT_DOUBLE_EQ(now.y, homes[i].y) << cases[i].child;
    }
    EXPECT_DOUBLE_EQ(g.scene.fullScreenButton->x(), game::kFullScreenButtonX - 240);
    EXPECT_EQ(g.root->childByName("viewBackdrop"), nullptr);

    race.stage().setVisibleRect(kWholeStage);
    race.step();
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_DOUBLE_EQ(positionOf(g, cases[i].child).x, homes[i].x) << cases[i].child;
    }
}

// Rain falls over the whole width the output shows, with as many random numbers as on 4:3.
TEST(ViewFit, RainCoversTheVisibleWidth) {
    test::RaceFixture race(10);  // city1: rain
    race.stage().setVisibleRect(kWide);
    race.g().rebuildRain();
    double left = 1e9, right = -1e9;
    for (const auto& drop : race.g().rainDrops) {
        left = std::min(left, drop->x());
        right = std::max(right, drop->x());
    }
    ASSERT_FALSE(race.g().rainDrops.empty());
    EXPECT_LT(left, -120);
    EXPECT_GT(right, 760);
}

// The menus stay 4:3 over an enlarged copy of their own backdrop, under every screen, shown only
// while the output is wider or taller than the stage.
TEST(ViewFit, MenusStandOverTheirOwnBackdrop) {
    test::SelectFixture select;
    game::Game& g = *select.game;
    select.enter();
    select.step();
    EXPECT_EQ(g.root->childByName("viewBackdrop"), nullptr) << "no backdrop on a 4:3 output";

    select.runtime.stage().setVisibleRect(kWide);
    select.step();
    const auto backdrop = g.root->childByName("viewBackdrop");
    ASSERT_NE(backdrop, nullptr);
    EXPECT_EQ(backdrop->className(), "TsSeaBackdrop");
    EXPECT_EQ(g.root->childAt(0), backdrop) << "under every screen";
    const platform::Rect drawn = backdrop->bounds(nullptr);
    EXPECT_LE(drawn.x, kWide.x);
    EXPECT_GE(drawn.right(), kWide.right());
    EXPECT_LE(drawn.y, 0);
    EXPECT_GE(drawn.bottom(), 480);
    // The screen itself is not moved or scaled.
    EXPECT_EQ(g.trackSelect->clip->x(), 0);
    EXPECT_EQ(g.trackSelect->clip->scaleX(), 1);

    select.runtime.stage().setVisibleRect(kWholeStage);
    select.step();
    EXPECT_EQ(g.root->childByName("viewBackdrop"), nullptr);
}

// "stretch" on the settings panel's picture row stretches the stage over the output at once and
// is kept with the settings: the next start on the same save folder stretches too.
TEST(ViewFit, ThePictureChoiceTakesEffectAndIsKept) {
    test::SelectFixture select;
    game::Game& g = *select.game;
    platform::Stage& stage = select.runtime.stage();
    EXPECT_EQ(stage.fit(), platform::StageFit::KeepShape) << "the shape is kept by default";
    g.onOptionPress("option5_stretch");
    EXPECT_EQ(g.pictureOption, 2);
    EXPECT_EQ(stage.fit(), platform::StageFit::Stretch);

    stage.setFit(platform::StageFit::KeepShape);  // as a new program's stage starts
    select.start();
    EXPECT_EQ(select.game->pictureOption, 2);
    EXPECT_EQ(stage.fit(), platform::StageFit::Stretch);

    select.game->onOptionPress("option5_keep");
    EXPECT_EQ(stage.fit(), platform::StageFit::KeepShape);
}
