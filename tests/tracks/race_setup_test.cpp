#include <gtest/gtest.h>

#include <optional>
#include <tuple>

#include "platform/sdl/offscreen_target.h"
#include "platform/sdl/renderer.h"
#include "platform/render/target_cover.h"
#include "platform/display/draw_list.h"
#include "race/autopilot.h"
#include "race/ground.h"
#include "support/race_fixture.h"

using test::RaceFixture;

namespace {

// What a player would notice of a fresh race scene: the rider, the road, the keys, the rivals'
// places and the scene tree's shape.
auto snapshot(const game::Game& g) {
    std::vector<std::tuple<std::string, double, double>> rivals;
    for (const auto& r : g.scene.vehicles) rivals.emplace_back(r->clip->className(), r->currentTile, r->aimedSpeed);
    const auto& r = g.rider;
    return std::make_tuple(r.currentTile, r.speed, r.steerValue, r.driftValue, r.leanCounter, r.nitro, r.nitroActive,
                           r.keyLeft || r.keyRight || r.keyAccelerate || r.keyBrake || r.keyNitro, r.jumpSpeed,
                           r.topSpeed, r.engineSoundState, g.road.roadX, g.road.roadSlope, g.road.curveValue,
                           g.race.racePhase, g.race.racePosition, g.race.comboCount, g.countdownCount,
                           g.scene.raceRoot->numChildren(), g.scene.bikeLayer->numChildren(), rivals,
                           g.scene.challenger != nullptr, g.collectedTiles.size());
}

}  // namespace

TEST(RaceSetup, BuildsTheSceneTreeInItsOrderAndPlaces) {
    RaceFixture f(10);
    const auto& s = f.g().scene;
    ASSERT_EQ(s.raceRoot->parent(), f.g().root.get());
    ASSERT_GE(s.raceRoot->numChildren(), 4u);
    EXPECT_EQ(s.raceRoot->childAt(0), s.worldLayer);
    EXPECT_EQ(s.raceRoot->childAt(1), s.bikeLayer);
    EXPECT_EQ(s.raceRoot->childAt(2), s.raceLayer);
    EXPECT_EQ(s.raceRoot->childAt(3), s.fullScreenButton);
    EXPECT_DOUBLE_EQ(s.worldLayer->x(), 320);
    EXPECT_DOUBLE_EQ(s.worldLayer->y(), 480);
    EXPECT_EQ(s.worldLayer->childAt(0), s.backgroundLayer);
    EXPECT_EQ(s.worldLayer->childAt(1), s.stripLayer);
    EXPECT_DOUBLE_EQ(s.stripLayer->x(), -320);
    EXPECT_DOUBLE_EQ(s.backgroundLayer->y(), -480);
    EXPECT_EQ(s.backgroundLayer->childAt(0), s.groundFill);
    EXPECT_EQ(s.backgroundLayer->childAt(1), s.bg);
    EXPECT_EQ(s.bg->className(), "City1_bg");
    EXPECT_DOUBLE_EQ(s.playerBike->x(), 320);
    EXPECT_DOUBLE_EQ(s.playerBike->y(), 435);
    EXPECT_DOUBLE_EQ(s.playerTrail2->y(), 485);
    EXPECT_DOUBLE_EQ(s.fullScreenButton->y(), 600);
    EXPECT_EQ(s.vehicles.size(), 9u);
    EXPECT_EQ(f.g().currentScreen, game::Screen::Play);
    EXPECT_EQ(f.ads.calls.back(), "showKeyboard");  // race setup asks for the on-screen keys
}

TEST(RaceSetup, GroundFillUsesTheThemeColoursAroundTheBackground) {
    RaceFixture f(1);
    f.step();
    const auto& s = f.g().scene;
    ASSERT_EQ(s.worldLayer->rotation(), 0);  // the background layer's coordinates are the stage's
    const platform::Rect bg = s.bg->bounds(s.backgroundLayer.get());
    platform::DrawListBuilder builder;
    platform::DrawList list;
    builder.build(*s.groundFill, list);
    // The colour the ground's last rect over a stage point gives it, if any.
    const auto at = [&](double x, double y) -> std::optional<platform::Rgb> {
        std::optional<platform::Rgb> colour;
        for (const platform::DrawItem& item : list.items)
            if (item.rect.contains(item.transform.inverted().apply({x, y}))) colour = item.fill;
        return colour;
    };
    const platform::Rgb ground{205, 105, 89}, base{111, 91, 234};
    EXPECT_EQ(at(bg.x + bg.width / 2, bg.y - 50), base) << "above the background";
    EXPECT_EQ(at(bg.x + bg.width / 2, bg.y + 2), base) << "under its partly clear top edge";
    EXPECT_EQ(at(bg.x + bg.width / 2, bg.bottom() + 50), ground) << "below it";
    // Where the copies meet, the edges of both are partly clear. (Beside them, here, lies what
    // the stage does not reach under any bank: the ground stops short of it.)
    ASSERT_EQ(s.bg2->parent(), s.backgroundLayer.get());
    const platform::Rect bg2 = s.bg2->bounds(s.backgroundLayer.get());
    const platform::Rect& left = bg2.x < bg.x ? bg2 : bg;
    const platform::Rect& right = bg2.x < bg.x ? bg : bg2;
    EXPECT_EQ(at(right.x + 1, bg.y + bg.height / 2), ground) << "under the seam between the copies";
    EXPECT_EQ(at(left.right() - 1, bg.y + bg.height / 2), ground) << "under the seam between the copies";
    EXPECT_EQ(at(bg.x + bg.width / 2, bg.y + bg.height / 2), std::nullopt) << "not under the opaque background";
    EXPECT_EQ(list.items.back().fill, base);  // drawn last, over the ground it overlaps
    EXPECT_NEAR(list.items.back().rect.bottom(), bg.y - s.groundFill->y() + game::kGroundUnderEdges, 1e-9);
}

// The ground and the background paint every pixel of a race frame, so the window is not cleared:
// on every track, through the race, with the camera banked as far as it goes either way. Drawn
// for real over a frame of another colour, no pixel keeps that colour.
TEST(RaceSetup, RaceFramesPaintEveryPixelWithoutAClear) {
    std::string error;
    const platform::PageArt art = platform::PageArt::fromAtlas(test::gameArt()->atlas());
    auto target = platform::OffscreenTarget::create(art, error);
    ASSERT_TRUE(target) << error;
    platform::DrawList magenta;
    platform::DrawItem fill;
    fill.kind = platform::DrawItem::Kind::Rect;
    fill.rect = {0, 0, 640, 480};
    fill.fill = {255, 0, 255};
    magenta.items.push_back(fill);

    platform::DrawListBuilder builder;
    platform::DrawList list;
    for (int slot = 1; slot <= 15; ++slot) {
        RaceFixture f(slot);
        f.start();
        f.stage().keyDown(38);  // ride, so the background slides and its second copy comes and goes
        for (int frame = 0; frame < 240; ++frame) {
            f.step();
            if (frame % 60 != 0) continue;
            for (const double bank : {0.0, -50.0, 50.0, 17.0}) {
                f.g().scene.worldLayer->setRotation(bank);
                builder.build(f.stage(), list);
                ASSERT_TRUE(platform::coversTarget(list, art.images, art.scale, platform::Affine{}, 640, 480))
                    << "slot " << slot << " frame " << frame << " bank " << bank;
                if (frame != 120) continue;
                target->render(magenta, platform::RenderQuality::Low);
                target->render(list, platform::RenderQuality::Low);
                EXPECT_FALSE(target->renderer().lastDrawCleared());
                int kept = 0;
                for (int y = 0; y < 480; y += 3)
                    for (int x = 0; x < 640; x += 3) kept += target->pixel(x, y) == platform::Rgb{255, 0, 255};
                EXPECT_EQ(kept, 0) << "slot " << slot << " bank " << bank;
            }
        }
    }
}

TEST(RaceSetup, TeardownLeavesTheSameConditionsForTheNextRace) {
    RaceFixture f(11);
    f.step();
    const auto first = snapshot(f.g());

    // Race hard: keys held, nitro burning, off the line, some pickups, then tear down.
    f.start();
    auto& g = f.g();
    g.rider.nitro = 4;
    f.stage().keyDown(38);
    f.stage().keyDown(37);
    f.stage().keyDown(32);
    f.step(120);
    ASSERT_GT(g.rider.currentTile, 5);
    g.teardownRace();
    EXPECT_FALSE(g.scene.built());
    EXPECT_EQ(g.scene.playerBike->parent(), nullptr);  // kept for the next race
    EXPECT_EQ(g.root->numChildren(), 0u);

    f.runtime.random().reseed(7);
    RaceFixture fresh(11);  // the same seed: the same rival classes
    fresh.step();
    g.countdownTimer.stop();
    f.runtime.random().reseed(7);
    g.setupRace();
    f.step();
    const auto second = snapshot(g);
    EXPECT_EQ(std::get<0>(first), std::get<0>(second));
    EXPECT_EQ(snapshot(fresh.g()), second);
}

TEST(RaceSetup, TeardownResetsTheRidersAndTheRoadsPerRacePartWhole) {
    // Ridden by the autopilot until the bike bounces after a landing, mid-air: the per-race
    // values are as far from their start as a race takes them.
    RaceFixture f(3);
    auto& g = f.g();
    f.start();
    game::Autopilot autopilot(g);
    for (int i = 0; i < 30 * 120 && g.rider.bounceCounter == 0; ++i) {
        autopilot.drive(f.stage());
        f.step();
    }
    ASSERT_GT(g.rider.bounceCounter, 0);
    ASSERT_NE(g.road, game::RoadProjection{});
    const double baseTopSpeed = g.rider.baseTopSpeed;
    const double handling = g.rider.handling;

    g.teardownRace();
    EXPECT_EQ(g.rider.run(), game::RiderRun{});
    EXPECT_EQ(g.road, game::RoadProjection{});
    // The upgrades' part outlives the race.
    EXPECT_EQ(g.rider.baseTopSpeed, baseTopSpeed);
    EXPECT_EQ(g.rider.handling, handling);
}

TEST(RaceSetup, HudButtonsOpenMoreGamesAndToggleFullScreen) {
    RaceFixture f(11);
    f.step();
    f.ads.calls.clear();
    const auto more = f.g().scene.raceLayer->childByName("moreGames_btn");
    ASSERT_TRUE(more);
    const platform::Rect r = more->bounds(nullptr);
    f.stage().pointerDown({r.x + r.width / 2, r.y + r.height / 2});
    EXPECT_EQ(f.ads.calls, (std::vector<std::string>{"moreGames"}));
    EXPECT_TRUE(f.stage().handCursorShown());

    const platform::Rect b = f.g().scene.fullScreenButton->bounds(nullptr);
    ASSERT_LT(b.bottom(), 480) << "the button's art must show on the stage";
    f.stage().pointerDown({b.x + b.width / 2, b.y + b.height / 2});
    EXPECT_EQ(f.stage().requestedDisplayState(), platform::DisplayState::FullScreen);
    f.stage().displayStateChanged(platform::DisplayState::FullScreen);
    f.g().rider.keyAccelerate = true;
    f.stage().displayStateChanged(platform::DisplayState::Normal);  // e.g. escape pressed by the system
    EXPECT_FALSE(f.g().rider.keyAccelerate);
    EXPECT_EQ(f.stage().requestedDisplayState(), platform::DisplayState::Normal);
}

TEST(RaceEntry, HelpPanelFirstThenTheTransitionIntoTheRace) {
    const int keys[] = {32, 13, 0};  // space, enter, or a press on continue_btn
    for (int key : keys) {
        RaceFixture f(11);
        auto& g = f.g();
        g.teardownRace();
        g.career.firstRaceHelpPending = true;
        g.loadTrack();
        ASSERT_TRUE(g.firstRaceHelpPanel);
        f.stage().keyDown(65);  // other keys do nothing
        EXPECT_TRUE(g.firstRaceHelpPanel);
        if (key) {
            f.stage().keyDown(key);
        } else {
            const auto button = g.firstRaceHelpPanel.clip->childByName("continue_btn");
            const platform::Rect b = button->bounds(nullptr);
            f.stage().pointerDown({b.x + b.width / 2, b.y + b.height / 2});
        }
        EXPECT_FALSE(g.firstRaceHelpPanel);
        EXPECT_FALSE(g.career.firstRaceHelpPending);
        EXPECT_FALSE(g.scene.built());  // the scene comes at the swap of the transition
        f.step(40);
        EXPECT_TRUE(g.scene.built());
        EXPECT_EQ(g.race.racePhase, game::RacePhase::Start);
        EXPECT_EQ(f.stage().quality(), platform::RenderQuality::Low);

        // The next race goes straight into the transition.
        g.teardownRace();
        g.loadTrack();
        EXPECT_FALSE(g.firstRaceHelpPanel);
        f.step(40);
        EXPECT_TRUE(g.scene.built());
    }
}

TEST(RaceExit, TimeOutScreenAndResultsLeadThroughTheTransitionToTheSelectionScreen) {
    // Time-out screen: space leaves it.
    {
        RaceFixture f(11);
        auto& g = f.g();
        f.start();
        g.track.elapsedSeconds = 319;
        f.step(30);  // standing still, the rider is at rest the moment time runs out
        ASSERT_EQ(g.race.racePhase, game::RacePhase::TimeOutEnd);
        ASSERT_TRUE(g.timeOutScreen);
        f.stage().keyDown(13);
        f.stage().keyDown(32);  // a second press while leaving does nothing
        f.step(14);             // the closing transition covers the stage
        EXPECT_FALSE(g.timeOutScreen);
        EXPECT_FALSE(g.scene.built());
        EXPECT_EQ(g.rider.currentTile, 0);
        f.step(60);
        EXPECT_EQ(g.currentScreen, game::Screen::ChooseTrack);
        EXPECT_TRUE(g.trackSelect);
    }
    // Results: continue once the screen is active.
    {
        RaceFixture f(11);
        auto& g = f.g();
        f.start();
        g.rider.speed = 0.005;
        g.finishRace();
        f.step(2);
        ASSERT_TRUE(g.resultsScreen);
        f.step(145);
        ASSERT_TRUE(g.resultsActive);
        const int money = g.progress.moneyTotal;
        f.stage().keyDown(32);
        EXPECT_FALSE(g.resultsActive);
        f.step(80);
        EXPECT_FALSE(g.resultsScreen);
        EXPECT_FALSE(g.scene.built());
        EXPECT_EQ(g.currentScreen, game::Screen::ChooseTrack);
        EXPECT_EQ(g.progress.moneyTotal, money);
    }
}
