#pragma once

#include <GLES3/gl3.h>

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/assets/atlas.h"
#include "platform/assets/glyph_atlas.h"
#include "platform/display/draw_list.h"
#include "platform/display/geometry.h"
#include "platform/display/stage.h"
#include "platform/render/draw_core.h"
#include "platform/web/gl_vertices.h"

namespace platform {

// Draws DrawLists with WebGL 2 (OpenGL ES 3). Every item becomes a textured quad with its full
// affine transform; consecutive items on the same atlas page go out in one draw call, from vertex
// and index buffers that are reused, so a warm frame allocates nothing. Rects do not break a
// batch (they take white for the page's texel); text has a program of its own, so the images'
// pixels never run its code, and samples the glyph page, which stays bound on a second unit.
//
// The drawing core (DrawCore) makes the triangles, picks the pages and reduced copies, and keeps
// the pages loaded as long as drawing needs them; this uploads them and draws.
//
// Colour is exact in the shader: an item's ColorTransform (mul * c + add, clamped) applies to the
// texel's straight colour, its alpha multiplies the texel's alpha. Pages are premultiplied when
// they load, so filtering never darkens edges. Text is drawn from distance fields, sharp at any
// size, in its final colour.
class GlRenderer final : private PageTextures, private TextLayout {
public:
    // A renderer for the art pages and the glyph page (none: text is not drawn). Needs a current
    // WebGL 2 context; null with `error` set when the shaders do not build.
    static std::unique_ptr<GlRenderer> create(const Atlas& art, std::optional<GlyphAtlas> glyphs, std::string& error);
    ~GlRenderer() override;
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // Draws the list into the bound framebuffer of `width` x `height` pixels; `view` maps stage
    // units to those pixels. Clears it first as the drawing core's frame clear says (frameClearOf:
    // in the backdrop's colour, which then is not filled again, or not at all when the opaque
    // parts cover it); does not present.
    void clearAndDraw(const DrawList& list, const Affine& view, RenderQuality quality, int width, int height);

    // Page residency (PageResidency), for a target of `pixelsPerUnit` pixels per stage unit:
    // decodes and uploads the pages an art page's images are read from there now, so their first
    // draw does not stall a frame (loaded, failed or out-of-range pages are left alone)...
    void preparePage(int page, double pixelsPerUnit) { core_.preparePage(page, pixelsPerUnit); }
    // ... queues the pages these images are drawn from there, for loadQueued ...
    void queuePages(const std::vector<int>& imageIds, double pixelsPerUnit) { core_.queuePages(imageIds, pixelsPerUnit); }
    // ... loads queued pages until `budgetMs` has passed, at least one when any is queued, and
    // returns how many remain ...
    std::size_t loadQueued(double budgetMs) { return core_.pages().loadQueued(budgetMs); }
    // ... and after the next draw releases every page that draw did not read, unless it was
    // asked for ahead: the art of a screen that has gone.
    void releaseUndrawnAfterNextDraw() { core_.pages().releaseUndrawnAfterNextDraw(); }
    // Pages with a texture at the moment.
    std::size_t loadedPages() const { return core_.pages().loadedPages(); }

    // Draw calls in the last frame (for diagnostics and tests).
    int lastDrawCalls() const { return drawCalls_; }

private:
    struct Page {
        std::string path;
        GLuint texture = 0;
    };

    explicit GlRenderer(const Atlas& art);
    bool build(std::string& error);
    bool uploadPage(int index, int& width, int& height) override;
    void releasePage(int index) override;
    bool pageHere(int index) override;
    void layOut(const DrawItem& item, const Affine& toTarget, std::vector<TextLayout::Quad>& out) override;
    void loadGlyphPage();
    void applyFilter(GLuint texture, bool mipmapped) const;
    // A batch's part of the frame's index buffer.
    struct IndexRange {
        std::size_t first = 0, count = 0;
    };
    // Hands the core's runs to WebGL: one upload of the frame's vertices and indices, then one
    // draw call per batch (glBatchesOf).
    void submit(const DrawList& list);
    void drawBatch(const GlBatch& batch, const IndexRange& range);

    std::vector<Page> pages_;
    DrawCore core_;
    FrameGeometry geometry_;
    std::optional<GlyphAtlas> glyphs_;
    GLuint glyphTexture_ = 0;
    bool glyphFailed_ = false;
    std::vector<PlacedGlyph> placed_;  // reused by layOut

    // The programs: images and rects, text, and images shown as they are (GlBatch::plain).
    enum class ProgramKind : std::size_t { Images = 0, Glyphs = 1, Plain = 2 };
    struct Program {
        GLuint id = 0;
        GLint viewSize = -1;
    };
    std::array<Program, 3> programs_{};
    ProgramKind usedProgram_ = ProgramKind::Images;
    GLuint vertexArray_ = 0;
    GLuint vertexBuffer_ = 0;
    GLuint indexBuffer_ = 0;
    GLuint whiteTexture_ = 0;  // bound while a batch has no page

    RenderQuality quality_ = RenderQuality::High;
    bool qualityApplied_ = false;
    int drawCalls_ = 0;
    std::vector<GlBatch> batches_;  // of the frame being drawn
    std::vector<IndexRange> batchIndices_;  // each batch's indices
    std::vector<GlVertex> vertices_;
    std::vector<GLuint> indices_;
};

}  // namespace platform
