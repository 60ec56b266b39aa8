// The drawing core turns draw items into the triangles every backend draws: images from the page
// and reduced copy their drawn size needs, only their drawn pieces, cut by clip bands, and on the
// software rasteriser in tiles.

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

#include "platform/render/draw_core.h"
#include "platform/render/fill_coverage.h"

using namespace platform;

namespace {

// Pages that load without pixels: 256 x 128 each.
struct SizedTextures final : PageTextures {
    std::set<int> uploaded;
    bool uploadPage(int index, int& width, int& height) override {
        uploaded.insert(index);
        width = 256;
        height = 128;
        return true;
    }
    void releasePage(int) override {}
};

constexpr int kPieced = 0;   // 64 x 32 page pixels at (0, 0) of page 0, two pieces, a copy on page 1
constexpr int kPlain = 1;    // 100 x 100 at (100, 0) of page 2, drawn whole

PageArt art() {
    PageArt a;
    a.pagePaths = {"p0", "p1", "p2"};
    a.scale = 2;
    a.images.push_back({0, {0, 0, 64, 32}, {{1, {0, 0, 32, 16}}}, {{0, 0, 0.25, 1}, {0.5, 0, 0.5, 1}}, {}});
    a.images.push_back({2, {100, 0, 100, 100}, {}, {}, {}});
    return a;
}

DrawItem image(int id, const Rect& rect, const Affine& transform = {}) {
    DrawItem item;
    item.kind = DrawItem::Kind::Image;
    item.imageId = id;
    item.rect = rect;
    item.transform = transform;
    return item;
}

// The target area the frame's triangles cover, pixels (triangles do not overlap within an item).
double triangleArea(const FrameGeometry& frame) {
    double area = 0;
    for (std::size_t k = 0; k + 2 < frame.indices.size(); k += 3) {
        const FrameVertex& a = frame.vertices[frame.indices[k]];
        const FrameVertex& b = frame.vertices[frame.indices[k + 1]];
        const FrameVertex& c = frame.vertices[frame.indices[k + 2]];
        area += std::abs((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) / 2;
    }
    return area;
}

struct Core : ::testing::Test {
    SizedTextures textures;
    DrawCore core{art(), textures};
    DrawList list;
    FrameGeometry frame;

    void build(const Affine& view = {}, int width = 640, int height = 480) {
        core.build(list, 0, view, width, height, nullptr, frame);
        core.pages().endDraw();
    }
};

TEST_F(Core, AnImageFillsOnlyItsPiecesWithTheirTexels) {
    list.items.push_back(image(kPieced, {10, 20, 64, 32}));
    build(Affine{2, 0, 0, 2, 0, 0});  // 2 pixels per unit: full detail, 128 x 64 pixels
    ASSERT_EQ(frame.runs.size(), 2u);
    EXPECT_EQ(frame.runs[0].texture, (TextureRef{TextureRef::Kind::Page, 0}));
    ASSERT_EQ(frame.vertices.size(), 8u);
    // The second piece: x from half to the end of the rect, the right half of the source.
    EXPECT_EQ(frame.vertices[4], (FrameVertex{20 + 64, 40, 32.0f / 256, 0}));
    EXPECT_EQ(frame.vertices[7], (FrameVertex{20 + 128, 40 + 64, 64.0f / 256, 32.0f / 128}));
    EXPECT_NEAR(triangleArea(frame), 0.75 * 128 * 64, 1e-3);
    EXPECT_EQ(textures.uploaded, (std::set<int>{0}));
}

TEST_F(Core, AnImageDrawnAtHalfItsSizeReadsItsReducedCopy) {
    list.items.push_back(image(kPieced, {0, 0, 32, 16}));  // 32 x 16 pixels at one pixel per unit
    build();
    ASSERT_EQ(frame.runs.size(), 1u) << "this small, it is drawn whole";
    EXPECT_EQ(frame.runs[0].texture.index, 1);
    EXPECT_EQ(frame.vertices[3], (FrameVertex{32, 16, 32.0f / 256, 16.0f / 128}));  // the far corner of the copy
    EXPECT_EQ(textures.uploaded, (std::set<int>{1})) << "the full-detail page is not loaded";
}

// Pieces cost triangles: an image is cut into them only where the clear parts they leave out
// outweigh the triangles they add, and the fill measure counts it as the core draws it.
TEST_F(Core, AnImageIsCutIntoPiecesOnlyWhereThatFillsLess) {
    // kPieced: two pieces leave out a quarter of the rect for one piece more (two triangles).
    const double breakEven = 2 * kTrianglePixels / 0.25;  // drawn pixels
    const struct {
        const char* name;
        double width;  // of the drawn rect, pixels, twice its height
        std::size_t runs;
        double filledShare;
    } cases[] = {
        {"large", 128, 2, 0.75},
        {"just above the break-even", std::sqrt(2 * breakEven) + 1, 2, 0.75},
        {"just below it", std::sqrt(2 * breakEven) - 1, 1, 1},
        {"small", 16, 1, 1},
    };
    const PageArt pageArt = art();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        list.items = {image(kPieced, {0, 0, c.width, c.width / 2})};
        build();
        EXPECT_EQ(frame.runs.size(), c.runs);
        const double drawn = c.width * c.width / 2;
        EXPECT_NEAR(triangleArea(frame), c.filledShare * drawn, 1e-3);
        EXPECT_NEAR(measureFill(list, pageArt, {}, 640, 480).imagePixels, c.filledShare * drawn, 1e-3);
    }
}

TEST_F(Core, ClipBandsCutTheTrianglesAndAWhollyCutItemLoadsNothing) {
    DrawItem cut = image(kPlain, {0, 0, 100, 100});
    cut.clips[0] = {1, -1, 0};  // keeps x >= y: the triangle above the diagonal
    cut.clipCount = 1;
    list.items.push_back(cut);
    DrawItem gone = image(kPieced, {0, 0, 64, 32});
    gone.clips[0] = {0, -1, -10};  // keeps y <= -10: nothing of it
    gone.clipCount = 1;
    list.items.push_back(gone);
    build();
    ASSERT_EQ(frame.runs.size(), 1u);
    EXPECT_EQ(frame.runs[0].item, 0u);
    EXPECT_NEAR(triangleArea(frame), 5000, 1e-3);
    EXPECT_EQ(textures.uploaded, (std::set<int>{2}));
}

TEST_F(Core, RectsAreUntexturedAndBadImagesAreSkipped) {
    DrawItem rect;
    rect.kind = DrawItem::Kind::Rect;
    rect.rect = {5, 5, 10, 20};
    list.items.push_back(rect);
    list.items.push_back(image(99, {0, 0, 10, 10}));
    build();
    ASSERT_EQ(frame.runs.size(), 1u);
    EXPECT_EQ(frame.runs[0].texture.kind, TextureRef::Kind::None);
    EXPECT_NEAR(triangleArea(frame), 200, 1e-6);
}

// SDL's software rasteriser: images whole, big quads in tiles, tiles off the target left out, and
// tiles turned by a quarter turn as four triangles around their centre.
TEST(CoreOnTheSoftwareRasteriser, TilesBigQuadsAndFansTurnedOnes) {
    struct Case {
        const char* what;
        DrawItem item;
        std::size_t indices;
        double area;
    };
    const Case cases[] = {
        {"pieces drawn whole", image(kPieced, {0, 0, 64, 32}), 6, 64 * 32},
        {"600 x 100: three tiles", image(kPlain, {0, 0, 600, 100}), 18, 60000},
        {"half off the target: the tiles beyond are left out", image(kPlain, {400, 0, 600, 100}), 12, 40000},
        {"a quarter turn: four triangles a tile", image(kPlain, {0, 0, 100, 100}, Affine{0, 1, -1, 0, 200, 0}), 12, 10000},
    };
    for (const Case& c : cases) {
        SizedTextures textures;
        DrawCore core(art(), textures, true);
        DrawList list;
        list.items.push_back(c.item);
        FrameGeometry frame;
        core.build(list, 0, {}, 640, 480, nullptr, frame);
        EXPECT_EQ(frame.indices.size(), c.indices) << c.what;
        EXPECT_NEAR(triangleArea(frame), c.area, 1e-2) << c.what;
    }
}

}  // namespace
