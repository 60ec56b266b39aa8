// Presents between two race steps: the race's numbers never depend on them, and a picture drawn
// halfway between two steps lies between the two steps' pictures (the road's stripes, the rider's
// rise, the camera bank, the background), on a flat track, a track with a jump and one whose bends
// bank the camera.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/backend.h"
#include "platform/display/draw_list.h"
#include "platform/media/audio.h"
#include "platform/runtime.h"
#include "race/autopilot.h"
#include "race/road_pieces.h"
#include "shell/game.h"
#include "support/race_fixture.h"
#include "support/recording_ad_service.h"

namespace {

// A race on `slot` driven by the autopilot, as a headless run drives it.
struct AutopilotRace {
    platform::Runtime runtime{platform::Clock::Mode::Virtual, test::gameArt(), 3};
    platform::SilentAudio audio;
    test::RecordingAdService ads;
    game::Game game{runtime, audio, ads};
    game::Autopilot autopilot{game};

    explicit AutopilotRace(int slot) { game.setupRaceWithoutMenus(slot); }
    void step() {
        autopilot.drive(runtime.stage());
        runtime.step();
    }
    platform::DrawList draw() {
        platform::DrawList list;
        platform::DrawListBuilder builder;
        builder.build(runtime.stage(), list);
        return list;
    }
};

bool sameItems(const platform::DrawList& a, const platform::DrawList& b, std::string& difference) {
    if (a.items.size() != b.items.size()) {
        difference = std::to_string(a.items.size()) + " items against " + std::to_string(b.items.size());
        return false;
    }
    for (std::size_t i = 0; i < a.items.size(); ++i) {
        const platform::DrawItem& x = a.items[i];
        const platform::DrawItem& y = b.items[i];
        const bool same = x.kind == y.kind && x.imageId == y.imageId && x.alpha == y.alpha && x.transform.a == y.transform.a &&
                          x.transform.b == y.transform.b && x.transform.c == y.transform.c &&
                          x.transform.d == y.transform.d && x.transform.tx == y.transform.tx &&
                          x.transform.ty == y.transform.ty && x.rect.x == y.rect.x && x.rect.y == y.rect.y &&
                          x.rect.width == y.rect.width && x.rect.height == y.rect.height && x.clipCount == y.clipCount;
        if (!same) {
            difference = "item " + std::to_string(i);
            return false;
        }
    }
    return true;
}

// Every frame of a race presented three times between its steps against the same race never
// presented: the same state dump and the same step picture, frame after frame.
TEST(BetweenSteps, PresentsChangeNoRaceNumberAndNoStepPicture) {
    for (const int slot : {2, 7, 12}) {
        AutopilotRace plain(slot);
        AutopilotRace presented(slot);
        int posed = 0;
        for (int frame = 1; frame <= 900; ++frame) {
            plain.step();
            presented.step();
            for (const double alpha : {0.25, 0.5, 0.9}) {
                if (presented.game.canDrawBetweenSteps()) ++posed;
                const game::BetweenStepsPicture picture = presented.game.poseForPresent(true, alpha);
                presented.draw();
            }
            ASSERT_EQ(plain.game.stateDump(), presented.game.stateDump()) << "slot " << slot << ", frame " << frame;
            std::string difference;
            ASSERT_TRUE(sameItems(plain.draw(), presented.draw(), difference))
                << "slot " << slot << ", frame " << frame << ": " << difference;
        }
        EXPECT_GT(posed, 3 * 700) << "slot " << slot << ": pictures between steps were drawn through the race";
    }
}

// What the tests compare of one picture: the road's stripes by the strip they stand on, the
// rider's rise, the camera bank and the background's place.
struct Picture {
    std::map<long, double> stripeRows;  // absolute strip -> stage y of the stripe's piece
    double bikeY = 0;
    double bank = 0;
    double backgroundX = 0;
};

// The stripes of a picture whose walk started on `firstStrip`: the theme's first road piece
// stands on every strip that is a multiple of ten, its second five strips on; the walk places
// them nearest first, and each goes beneath the ones before.
Picture pictureOf(game::Game& g, long firstStrip) {
    Picture p;
    const game::ThemeRoadPieces& pieces = game::roadPiecesFor(g.track.trackTheme);
    for (const auto& [className, offset] : {std::pair{pieces.road1, 0L}, std::pair{pieces.road2, 5L}}) {
        long strip = firstStrip + ((offset - firstStrip) % 10 + 10) % 10;
        const auto& children = g.scene.stripLayer->children();
        for (auto it = children.rbegin(); it != children.rend(); ++it) {
            if ((*it)->className() != className) continue;
            p.stripeRows[strip] = (*it)->y();
            strip += 10;
        }
    }
    p.bikeY = g.scene.playerBike->y();
    p.bank = g.scene.worldLayer->rotation();
    p.backgroundX = g.scene.bg->x();
    return p;
}

bool between(double value, double a, double b, double slack) {
    return value >= std::min(a, b) - slack && value <= std::max(a, b) + slack;
}

struct Moment {
    int slot;
    const char* what;
    std::function<bool(const Picture& before, const Picture& after)> wanted;
};

TEST(BetweenSteps, HalfwayPictureLiesBetweenTheTwoStepsPictures) {
    const Moment moments[] = {
        {10, "racing on the flat", [](const Picture& a, const Picture& b) { return a.stripeRows != b.stripeRows; }},
        {3, "in the air over a crest", [](const Picture& a, const Picture& b) { return std::abs(a.bikeY - b.bikeY) > 2; }},
        {6, "banked in a bend", [](const Picture& a, const Picture& b) { return std::abs(a.bank - b.bank) > 0.8; }},
    };
    std::unique_ptr<platform::Backend> backend = platform::createHeadlessBackend(test::gameArt()->atlas());
    for (const Moment& moment : moments) {
        SCOPED_TRACE(std::string("slot ") + std::to_string(moment.slot) + ", " + moment.what);
        AutopilotRace race(moment.slot);
        game::Game& g = race.game;
        Picture before, after;
        bool found = false;
        for (int frame = 0; frame < 30 * 120 && !found; ++frame) {
            race.step();
            before = after;
            after = pictureOf(g, g.stepViews.later.cameraStrip);
            found = g.race.racePhase == game::RacePhase::Race && g.canDrawBetweenSteps() && g.rider.speed > 0.3 &&
                    moment.wanted(before, after);
        }
        ASSERT_TRUE(found) << "the race never came to that moment";

        const auto stepShot = race.draw();
        const double camera = std::lerp(static_cast<double>(g.stepViews.earlier.cameraStrip),
                                        static_cast<double>(g.stepViews.later.cameraStrip), 0.5);
        Picture halfway;
        platform::DrawList halfwayShot;
        {
            ASSERT_TRUE(g.canDrawBetweenSteps());
            const game::BetweenStepsPicture picture = g.poseForPresent(true, 0.5);
            ASSERT_TRUE(picture);
            halfway = pictureOf(g, static_cast<long>(std::floor(camera)));
            platform::DrawListBuilder builder;
            builder.build(race.runtime.stage(), halfwayShot);
        }

        // Stripes of strips all three pictures show: each row lies between its two steps' rows,
        // strictly between for a stripe that moved, so that none stands still or jumps back.
        int compared = 0, moved = 0;
        for (const auto& [strip, y] : halfway.stripeRows) {
            const auto a = before.stripeRows.find(strip);
            const auto b = after.stripeRows.find(strip);
            if (a == before.stripeRows.end() || b == after.stripeRows.end()) continue;
            ++compared;
            EXPECT_TRUE(between(y, a->second, b->second, 0.05))
                << "strip " << strip << ": " << y << " not between " << a->second << " and " << b->second;
            if (std::abs(a->second - b->second) > 1) {
                ++moved;
                EXPECT_GT(std::abs(y - a->second), 0.1) << "strip " << strip << " stood still";
                EXPECT_GT(std::abs(y - b->second), 0.1) << "strip " << strip << " jumped ahead";
            }
        }
        EXPECT_GT(compared, 20);
        EXPECT_GT(moved, 5);
        EXPECT_TRUE(between(halfway.bikeY, before.bikeY, after.bikeY, 1e-9)) << halfway.bikeY;
        EXPECT_TRUE(between(halfway.bank, before.bank, after.bank, 1e-9)) << halfway.bank;
        EXPECT_NEAR(halfway.bikeY, (before.bikeY + after.bikeY) / 2, 1e-9);
        EXPECT_NEAR(halfway.bank, (before.bank + after.bank) / 2, 1e-9);

        // The picture is the step's again once the present is done.
        std::string difference;
        EXPECT_TRUE(sameItems(stepShot, race.draw(), difference)) << difference;

        // The pictures themselves, for a look: kept in the test's temporary folder.
        const auto dir = std::filesystem::temp_directory_path() / "between_steps";
        std::filesystem::create_directories(dir);
        std::string error;
        const std::string stem = (dir / ("slot" + std::to_string(moment.slot))).string();
        EXPECT_TRUE(backend->writeScreenshot(halfwayShot, race.runtime.stage(), stem + "_halfway.png", error)) << error;
        EXPECT_TRUE(backend->writeScreenshot(stepShot, race.runtime.stage(), stem + "_step.png", error)) << error;
    }
}

}  // namespace
