// Both backends draw a frame from the same triangles: the desktop's SDL vertices and the browser's
// WebGL vertices of a race frame hold the same positions, texture coordinates, triangles and
// colours, as the drawing core made them. (Text is each backend's own: rendered lines on the
// desktop, distance-field glyphs in the browser; it is left out here.)

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/render/draw_core.h"
#include "platform/render/stage_view.h"
#include "platform/sdl/renderer.h"
#include "platform/web/gl_vertices.h"
#include "support/race_fixture.h"

using namespace platform;

namespace {

// Pages of the game's atlas at their manifest sizes, without pixels.
struct ManifestTextures final : PageTextures {
    const Atlas& atlas;
    explicit ManifestTextures(const Atlas& a) : atlas(a) {}
    bool uploadPage(int index, int& width, int& height) override {
        width = atlas.pages[static_cast<std::size_t>(index)].width;
        height = atlas.pages[static_cast<std::size_t>(index)].height;
        return true;
    }
    void releasePage(int) override {}
};

// The desktop's vertex colour next to the browser's: bytes against the shader's 0..1 floats.
void expectSameColour(const SDL_Color& desktop, const GlVertex& browser, TextureRef::Kind kind, std::size_t at) {
    EXPECT_EQ(desktop.a, std::lround(browser.mul[3] * 255)) << "vertex " << at;
    if (kind == TextureRef::Kind::Page && (browser.add[0] != 0 || browser.add[1] != 0 || browser.add[2] != 0)) return;
    const std::uint8_t rgb[3] = {desktop.r, desktop.g, desktop.b};
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(rgb[i], browser.mul[i] * 255, 0.5) << "vertex " << at << " channel " << i;
}

TEST(BackendVertices, DesktopAndBrowserSubmitTheSameVerticesForARaceFrame) {
    const Atlas& atlas = test::gameArt()->atlas();
    test::RaceFixture f(10);
    f.start();
    f.stage().keyDown(38);
    f.step(150);  // under way: rivals, roadside pieces and clip bands on the strips
    DrawListBuilder builder;
    DrawList list;
    builder.build(f.stage(), list);

    // A 960 x 720 window and canvas: full-detail pages, 1.5 pixels per stage unit.
    const Affine view = stageToOutput(960, 720, shownStageRect(DisplayState::Normal, {}));
    ManifestTextures textures(atlas);
    DrawCore core(PageArt::fromAtlas(atlas), textures);
    FrameGeometry frame;
    core.build(list, 0, view, 960, 720, nullptr, frame);
    ASSERT_GT(frame.runs.size(), 100u) << "a race frame has many pieces";

    std::size_t clippedRuns = 0;
    for (const FrameRun& run : frame.runs) {
        const DrawItem& item = list.items[run.item];
        clippedRuns += item.clipCount > 0;
        std::vector<SDL_Vertex> desktop;
        std::vector<int> desktopIndices;
        appendSdlVertices(frame, run, sdlPaintOf(item, run.texture.kind).own, desktop, desktopIndices);
        std::vector<GlVertex> browser;
        std::vector<std::uint32_t> browserIndices;
        appendGlVertices(frame, run, item, browser, browserIndices);
        ASSERT_EQ(desktop.size(), browser.size());
        ASSERT_EQ(desktop.size(), run.vertexCount);
        for (std::size_t k = 0; k < desktop.size(); ++k) {
            EXPECT_EQ(desktop[k].position.x, browser[k].x);
            EXPECT_EQ(desktop[k].position.y, browser[k].y);
            EXPECT_EQ(desktop[k].tex_coord.x, browser[k].u);
            EXPECT_EQ(desktop[k].tex_coord.y, browser[k].v);
            expectSameColour(desktop[k].color, browser[k], run.texture.kind, k);
        }
        ASSERT_EQ(desktopIndices.size(), browserIndices.size());
        for (std::size_t k = 0; k < desktopIndices.size(); ++k)
            EXPECT_EQ(static_cast<std::uint32_t>(desktopIndices[k]), browserIndices[k]);
        if (HasFailure()) FAIL() << "run of item " << run.item;
    }
    EXPECT_GT(clippedRuns, 0u) << "the frame has pieces cut by clip bands";
}

}  // namespace

namespace {

// A frame of one run per texture, each run its own item of the list: images for pages, rects for
// none, text for glyphs, all shown as they are.
void frameOfRuns(const std::vector<TextureRef>& runs, FrameGeometry& frame, DrawList& list) {
    for (const TextureRef& texture : runs) {
        DrawItem item;
        item.kind = texture.kind == TextureRef::Kind::Page   ? DrawItem::Kind::Image
                    : texture.kind == TextureRef::Kind::Text ? DrawItem::Kind::Text
                                                             : DrawItem::Kind::Rect;
        frame.runs.push_back({static_cast<std::uint32_t>(list.items.size()), texture, 0, 0, 0, 0});
        list.items.push_back(item);
    }
}

}  // namespace

// The browser's draw calls: a run starts one when it changes between text and the rest (each has
// its program) or brings another atlas page than the images before it; rects join any. A batch of
// images alone goes to the program that only samples; one with a rect does not.
TEST(BackendVertices, BrowserBatchesChangeWithTheProgramAndThePage) {
    const TextureRef rect{}, page3{TextureRef::Kind::Page, 3}, page5{TextureRef::Kind::Page, 5};
    const TextureRef text0{TextureRef::Kind::Text, 0}, text1{TextureRef::Kind::Text, 1};
    struct Case {
        const char* what;
        std::vector<TextureRef> runs;
        std::vector<std::size_t> batchSizes;
        std::vector<int> pages;
        std::vector<bool> plain;
    };
    const std::vector<Case> cases = {
        {"nothing", {}, {}, {}, {}},
        {"one page", {page3, page3, page3}, {3}, {3}, {true}},
        {"pages in turn", {page3, page5, page3}, {1, 1, 1}, {3, 5, 3}, {true, true, true}},
        {"rects between pieces of a page", {page3, rect, rect, page3}, {4}, {3}, {false}},
        {"rects before a page", {rect, page3, page5}, {2, 1}, {3, 5}, {false, true}},
        {"rects alone", {rect, rect}, {2}, {-1}, {false}},
        {"text between pieces of a page", {page3, text0, text1, page3}, {1, 2, 1}, {3, -1, 3}, {true, false, true}},
    };
    for (const Case& c : cases) {
        FrameGeometry frame;
        DrawList list;
        frameOfRuns(c.runs, frame, list);
        std::vector<GlBatch> batches;
        glBatchesOf(frame, list, batches);
        std::vector<std::size_t> sizes;
        std::vector<int> pages;
        std::vector<bool> plain;
        std::size_t next = 0;
        for (const GlBatch& b : batches) {
            EXPECT_EQ(b.firstRun, next) << c.what;
            next += b.runCount;
            sizes.push_back(b.runCount);
            pages.push_back(b.page);
            plain.push_back(b.plain);
            for (std::size_t k = b.firstRun; k < b.firstRun + b.runCount; ++k)
                EXPECT_EQ(b.text, frame.runs[k].texture.kind == TextureRef::Kind::Text) << c.what;
        }
        EXPECT_EQ(sizes, c.batchSizes) << c.what;
        EXPECT_EQ(pages, c.pages) << c.what;
        EXPECT_EQ(plain, c.plain) << c.what;
    }
}

// One image of a batch that changes its pixels (alpha, a tint, a brightness offset) sends the
// whole batch to the images' program, which applies it; the batch is not split for it.
TEST(BackendVertices, ABatchIsPlainOnlyWhenEveryImageIsShownAsItIs) {
    struct Case {
        const char* what;
        double alpha;
        ColorTransform colour;
        bool plain;
    };
    ColorTransform tinted, brightened, identity;
    tinted.mul[1] = 0.5;
    brightened.add[2] = 12;
    const std::vector<Case> cases = {
        {"as it is", 1.0, identity, true},
        {"half transparent", 0.5, identity, false},
        {"tinted", 1.0, tinted, false},
        {"brightened", 1.0, brightened, false},
    };
    const TextureRef page3{TextureRef::Kind::Page, 3};
    for (const Case& c : cases) {
        FrameGeometry frame;
        DrawList list;
        frameOfRuns({page3, page3, page3}, frame, list);
        list.items[1].alpha = c.alpha;
        list.items[1].color = c.colour;
        std::vector<GlBatch> batches;
        glBatchesOf(frame, list, batches);
        ASSERT_EQ(batches.size(), 1u) << c.what;
        EXPECT_EQ(batches[0].plain, c.plain) << c.what;
        EXPECT_EQ(drawnAsItIs(list.items[1]), c.plain) << c.what;
    }
}
