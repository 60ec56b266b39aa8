// Clip bands: the polygon geometry that cuts a quad, and the stage-space planes the draw list
// carries for an object clipped in its parent's coordinates.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "platform/display/clip_geometry.h"
#include "platform/display/draw_list.h"
#include "platform/render/fill_area.h"
#include "platform/display/shape.h"
#include "platform/display/stage.h"

using namespace platform;

TEST(ClipGeometry, CutsTheUnitSquareByItsPlanes) {
    const Rect unit{0, 0, 1, 1};
    const struct {
        const char* what;
        std::vector<ClipPlane> planes;
        double area;
        std::size_t corners;
        QuadCoverage coverage;
    } cases[] = {
        {"no plane", {}, 1, 4, QuadCoverage::Whole},
        {"t <= 0.25", {{0, -1, 0.25}}, 0.25, 4, QuadCoverage::Part},
        {"s + t <= 1", {{-1, -1, 1}}, 0.5, 3, QuadCoverage::Part},
        {"band 0.2 <= t <= 0.7", {{0, 1, -0.2}, {0, -1, 0.7}}, 0.5, 4, QuadCoverage::Part},
        {"corner cut s + t >= 0.5", {{1, 1, -0.5}}, 0.875, 5, QuadCoverage::Part},
        {"wholly outside", {{0, 1, -2}}, 0, 0, QuadCoverage::None},
        {"wholly inside", {{0, 1, 5}}, 1, 4, QuadCoverage::Whole},
        {"empty band", {{0, 1, -0.6}, {0, -1, 0.4}}, 0, 0, QuadCoverage::Part},
        {"four planes, an octagon", {{1, 1, -0.25}, {-1, -1, 1.75}, {1, -1, 0.75}, {-1, 1, 0.75}}, 0.875, 8,
         QuadCoverage::Part},
    };
    for (const auto& c : cases) {
        const ClipPolygon kept = clipRect(unit, c.planes);
        EXPECT_EQ(kept.count, c.corners) << c.what;
        EXPECT_NEAR(polygonArea(kept), c.area, 1e-12) << c.what;
        EXPECT_EQ(coverage(unit, c.planes), c.coverage) << c.what;
        for (std::size_t i = 0; i < kept.count; ++i)
            for (const ClipPlane& plane : c.planes) EXPECT_GE(plane.at(kept.points[i]), -1e-12) << c.what;
    }
}

TEST(ClipGeometry, AStagePlaneBecomesAPlaneOfTheQuadsOwnCoordinates) {
    // A quad from (10, 20), 40 wide and 20 high; keep y <= 30, that is its upper half.
    const ClipPlane onQuad = planeOnQuad({0, -1, 30}, {10, 20}, {40, 0}, {0, 20});
    EXPECT_NEAR(onQuad.at({0.3, 0.5}), 0, 1e-12);
    EXPECT_GT(onQuad.at({0.9, 0.4}), 0);
    EXPECT_LT(onQuad.at({0.1, 0.6}), 0);
    // The same quad turned a quarter clockwise: its t axis now runs to the left.
    const ClipPlane turned = planeOnQuad({1, 0, -5}, {10, 20}, {0, 40}, {-20, 0});  // keep x >= 5
    EXPECT_NEAR(polygonArea(clipRect({0, 0, 1, 1}, std::vector<ClipPlane>{turned})), 0.25, 1e-12);
}

namespace {

// A world layer turned by a camera bank, holding a piece clipped in the layer's coordinates.
struct BankedWorld {
    std::shared_ptr<Stage> stage = std::make_shared<Stage>();
    std::shared_ptr<DisplayObject> world = std::make_shared<DisplayObject>();
    std::shared_ptr<DisplayObject> piece = std::make_shared<DisplayObject>();
    std::shared_ptr<Shape> fill = std::make_shared<Shape>();
    DrawListBuilder builder;
    DrawList list;

    BankedWorld() {
        stage->addChild(world);
        world->addChild(piece);
        piece->addChild(fill);
        world->setPosition(320, 480);
        world->setRotation(20);
        piece->setPosition(-40, -200);
        piece->setScale(0.5);
        fill->fillRect({-100, -100, 200, 200}, {10, 20, 30});
    }
    const DrawItem& build() {
        builder.build(*stage, list);
        EXPECT_EQ(list.items.size(), 1u);
        return list.items.front();
    }
    // Whether the item's planes keep a point given in the world layer's coordinates.
    static bool keeps(const DrawItem& item, Point stagePoint) {
        for (const ClipPlane& plane : item.clipPlanes())
            if (plane.at(stagePoint) < -1e-9) return false;
        return true;
    }
};

}  // namespace

TEST(ClipBands, APieceIsCutAlongALineOfItsParentsTurnedFrame) {
    BankedWorld w;
    EXPECT_EQ(w.build().clipCount, 0);  // open by default
    w.piece->setClipBand({-ClipBand::kOpen, -180});
    const DrawItem& item = w.build();
    ASSERT_EQ(item.clipCount, 1);
    for (const double x : {-300.0, 0.0, 250.0}) {
        EXPECT_TRUE(BankedWorld::keeps(item, w.world->localToGlobal({x, -181}))) << x;
        EXPECT_FALSE(BankedWorld::keeps(item, w.world->localToGlobal({x, -179}))) << x;
    }
    // The cut follows the bank, not the stage's rows: one stage row lies on both sides.
    const Point left = w.world->localToGlobal({-200, -180}), right = w.world->localToGlobal({200, -180});
    EXPECT_GT(std::abs(left.y - right.y), 100);
    // Bounds and hit tests still see the whole piece.
    EXPECT_NEAR(w.piece->bounds(w.world.get()).height, 100, 1e-9);
}

TEST(ClipBands, BandsNestAndAnEmptyBandDrawsNothing) {
    BankedWorld w;
    w.piece->setClipBand({-250, -150});
    w.fill->setClipBand({-50, 40});  // in the piece's coordinates
    const DrawItem& item = w.build();
    ASSERT_EQ(item.clipCount, 4);
    const auto inPiece = [&](double x, double y) { return w.piece->localToGlobal({x, y}); };
    EXPECT_TRUE(BankedWorld::keeps(item, inPiece(0, 0)));
    EXPECT_FALSE(BankedWorld::keeps(item, inPiece(0, -60)));  // outside the inner band
    EXPECT_FALSE(BankedWorld::keeps(item, inPiece(0, 99)));   // outside both
    EXPECT_TRUE(BankedWorld::keeps(item, inPiece(0, 39)));

    w.piece->setClipBand({10, 10});
    w.builder.build(*w.stage, w.list);
    EXPECT_TRUE(w.list.items.empty());
    w.piece->setClipBand({});
    w.fill->setClipBand({});
    EXPECT_EQ(w.build().clipCount, 0);
}

TEST(FillArea, CountsWhatTheStageShowsOfEachPieceAfterItsCuts) {
    auto stage = std::make_shared<Stage>();
    auto whole = std::make_shared<Shape>();
    whole->fillRect({100, 100, 100, 100}, {1, 2, 3});
    auto halfOff = std::make_shared<Shape>();
    halfOff->fillRect({590, 0, 100, 100}, {1, 2, 3});  // 50 of its 100 columns lie off the stage
    auto cut = std::make_shared<ArtImage>(0, Rect{0, 0, 100, 100});
    cut->setPosition(300, 300);
    cut->setRotation(-30);
    cut->setClipBand({-ClipBand::kOpen, 300});  // a turned square cut through its corner
    stage->addChild(whole);
    stage->addChild(halfOff);
    stage->addChild(cut);
    DrawListBuilder builder;
    DrawList list;
    builder.build(*stage, list);
    ASSERT_EQ(list.items.size(), 3u);
    EXPECT_NEAR(filledStageArea(list.items[0]), 10000, 1e-6);
    EXPECT_NEAR(filledStageArea(list.items[1]), 5000, 1e-6);
    // Of the square turned 30 degrees anticlockwise about its corner (300, 300), the line y 300 keeps the
    // triangle above it: the corner's edge rises at 30 degrees, so 100 * 100 tan(30) / 2.
    EXPECT_NEAR(filledStageArea(list.items[2]), 10000 * std::tan(M_PI / 6) / 2, 1e-6);
    EXPECT_NEAR(filledStageArea(list.items[2], false), 10000, 1e-6);
    EXPECT_NEAR(fillRatio(list), (15000 + 10000 * std::tan(M_PI / 6) / 2) / (640.0 * 480), 1e-9);
}
