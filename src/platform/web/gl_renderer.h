#pragma once

#include <GLES3/gl3.h>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/assets/atlas.h"
#include "platform/assets/glyph_atlas.h"
#include "platform/display/clip_geometry.h"
#include "platform/display/draw_list.h"
#include "platform/display/geometry.h"
#include "platform/display/stage.h"

namespace platform {

// Draws DrawLists with WebGL 2 (OpenGL ES 3). Every item becomes a textured quad with its full
// affine transform; consecutive items on the same atlas page go out in one draw call, from vertex
// and index buffers that are reused, so a warm frame allocates nothing. Rects and text do not
// break a batch: rects are untextured vertices, and text samples the glyph page, which stays bound
// on a second texture unit.
//
// Pieces drawn small read reduced copies of their images (the art's levels), and a canvas at
// stage size or smaller never loads the full-detail pages. Pages load on first draw or ahead
// (queuePages / loadQueued); a page not drawn from for kReleaseAfterDraws draws is released.
//
// Colour is exact in the shader: an item's ColorTransform (mul * c + add, clamped) applies to the
// texel's straight colour, its alpha multiplies the texel's alpha. Pages are premultiplied when
// they load, so filtering never darkens edges. Text is drawn from distance fields, sharp at any
// size, in its final colour.
class GlRenderer {
public:
    // A renderer for the art pages and the glyph page (none: text is not drawn). Needs a current
    // WebGL 2 context; null with `error` set when the shaders do not build.
    static std::unique_ptr<GlRenderer> create(const Atlas& art, std::optional<GlyphAtlas> glyphs, std::string& error);
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // Draws the list into the bound framebuffer of `width` x `height` pixels; `view` maps stage
    // units to those pixels. Neither clears nor presents.
    void draw(const DrawList& list, const Affine& view, RenderQuality quality, int width, int height);

    // Decodes and uploads an art page now, so its first draw does not stall a frame. Pages that
    // are loaded, failed, or out of range are left alone.
    void preparePage(int page) {
        if (page >= 0 && static_cast<std::size_t>(page) < pages_.size()) usePage(page);
    }
    // Queues the pages these images are drawn from on a target of `pixelsPerUnit` pixels per
    // stage unit (the levels it can use), for loadQueued. Pages already loaded are skipped.
    void queuePages(const std::vector<int>& imageIds, double pixelsPerUnit);
    // Loads queued pages until `budgetMs` has passed, at least one when any is queued; returns
    // how many remain.
    std::size_t loadQueued(double budgetMs);
    // A page not drawn from in this many draws (ten seconds of frames) is released: the art of a
    // race that has ended, a screen that has gone. Drawing from it again loads it again.
    static constexpr std::uint64_t kReleaseAfterDraws = 300;
    // Pages with a texture at the moment.
    std::size_t loadedPages() const;
    // After the next draw, releases every page that draw did not read, unless it was loaded
    // ahead or is queued to be: the art of a screen that has gone.
    void releaseUndrawnAfterNextDraw() { releaseUndrawn_ = true; }

    // Draw calls in the last frame (for diagnostics and tests).
    int lastDrawCalls() const { return drawCalls_; }

private:
    struct Page {
        std::string path;
        GLuint texture = 0;
        int width = 0, height = 0;
        std::uint64_t lastUse = 0;  // the draw that last read it (or loaded it ahead)
        bool loadedAhead = false;   // loaded from the queue since the last release at a swap
        bool failed = false;
    };
    // Kind of a vertex, read by the fragment shader.
    enum class Shade { Image = 0, Rect = 1, Text = 2 };
    struct Vertex {
        float x, y;       // target pixels
        float u, v;       // texture coordinates, 0..1
        float mul[4];     // rgb multiplier, alpha
        float add[3];     // rgb offset, 0..1 units
        float shade;      // Shade
    };

    GlRenderer() = default;
    bool build(std::string& error);
    Page* usePage(int index);
    void releaseIdlePages();
    void releaseUndrawnPages();
    void loadGlyphPage();
    void applyFilter(GLuint texture, bool mipmapped) const;

    void drawImage(const DrawItem& item, const Affine& toTarget);
    void drawRect(const DrawItem& item, const Affine& toTarget);
    void drawText(const DrawItem& item, const Affine& toTarget);
    // The planes of the item's clip bands on the quad `local` (item-local units), for addQuad;
    // how much of the quad they keep.
    QuadCoverage prepareClip(const DrawItem& item, const Rect& local);
    // Appends a quad: corners p0 (top left), p1 (top right), p2 (bottom left) and the texture
    // rectangle they show, cut by the planes prepareClip left when `clipped`. Flushes first when
    // the quad needs another page.
    void addQuad(int page, Point p0, Point p1, Point p2, const Rect& uv, const float mul[4], const float add[3], Shade shade,
                 bool clipped = false);
    void flush();

    std::vector<Atlas::Image> images_;
    std::vector<Page> pages_;
    bool releaseUndrawn_ = false;
    double atlasScale_ = 2;
    std::size_t finestLevel_ = 0;  // of the target being drawn
    std::uint64_t draws_ = 0;
    std::vector<int> loadQueue_;   // pages to load ahead, next at the back
    std::optional<GlyphAtlas> glyphs_;
    GLuint glyphTexture_ = 0;
    bool glyphFailed_ = false;
    std::vector<PlacedGlyph> placed_;  // reused by drawText

    GLuint program_ = 0;
    GLuint vertexArray_ = 0;
    GLuint vertexBuffer_ = 0;
    GLuint indexBuffer_ = 0;
    GLint viewSizeUniform_ = -1;
    GLuint whiteTexture_ = 0;  // bound while a batch has no page

    RenderQuality quality_ = RenderQuality::High;
    bool qualityApplied_ = false;
    bool reportedBadImage_ = false;
    int drawCalls_ = 0;
    int batchPage_ = -1;  // page of the batch being collected; -1: none yet
    std::vector<Vertex> vertices_;
    std::vector<GLuint> indices_;
    std::array<ClipPlane, kMaxClipPlanes> quadClips_{};  // prepareClip's planes, in the quad's (s, t)
    std::size_t quadClipCount_ = 0;
};

}  // namespace platform
