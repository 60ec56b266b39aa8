#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/display/draw_list.h"
#include "platform/display/geometry.h"
#include "platform/render/page_art.h"
#include "platform/render/page_residency.h"
#include "platform/render/quad_geometry.h"

namespace platform {

// A vertex of a frame: where on the target (pixels from its top left) and which texel (0..1
// over the texture). Colour is the backend's: it comes from the item a run belongs to.
struct FrameVertex {
    float x = 0, y = 0;
    float u = 0, v = 0;
    bool operator==(const FrameVertex&) const = default;
};

// What a run of triangles reads: nothing (a filled rect), an atlas page, or one of the backend's
// own text textures (the index its TextLayout gave).
struct TextureRef {
    enum class Kind : std::uint8_t { None, Page, Text };
    Kind kind = Kind::None;
    int index = 0;
    bool operator==(const TextureRef&) const = default;
};

// Triangles of one item that read one texture: indices[firstIndex, firstIndex + indexCount) into
// the frame's vertices, which lie in [firstVertex, firstVertex + vertexCount).
struct FrameRun {
    std::uint32_t item = 0;  // index into the draw list's items
    TextureRef texture;
    std::uint32_t firstVertex = 0, vertexCount = 0;
    std::uint32_t firstIndex = 0, indexCount = 0;
};

// One frame's triangles in painter's order. Rebuilt into the same storage every frame, so a warm
// frame allocates nothing.
struct FrameGeometry {
    std::vector<FrameVertex> vertices;
    std::vector<std::uint32_t> indices;
    std::vector<FrameRun> runs;

    void clear() {
        vertices.clear();
        indices.clear();
        runs.clear();
    }
};

// How a backend lays text out on textures of its own: the quads of a text item, each a rect in
// the item's local units showing the rect `uv` (0..1) of the text texture `texture`.
class TextLayout {
public:
    struct Quad {
        Rect local;
        Rect uv;
        int texture = 0;
    };
    virtual ~TextLayout() = default;
    // Appends the item's quads; `toTarget` maps its local units to target pixels (text is laid
    // out at the size it is drawn at).
    virtual void layOut(const DrawItem& item, const Affine& toTarget, std::vector<Quad>& out) = 0;
};

// The part of drawing that every backend shares: which art page and which reduced copy each image
// is read from, which pages are loaded (PageResidency), and the triangles of every item with its
// full affine transform, cut by its clip bands, with texture coordinates. A backend uploads the
// textures, turns the runs into its own vertices with the item's colour, draws and presents.
//
// Images fill only their drawn pieces (the art's `pieces`) where that costs less than drawing
// them whole (PageArt::Image::drawnByPieces). On SDL's software renderer (`softwareRaster`) images
// are drawn whole, since it copies axis-aligned pieces by whole pixels and would show their seams;
// quads with an edge over kSoftwareTileSize pixels are cut into tiles (it is slow with big rotated
// quads and can crash on them), tiles wholly off the target are left out, and tiles turned by 90
// or 270 degrees are drawn as four triangles around their centre (it turns a pair of triangles
// that forms an axis-aligned rectangle into a rect copy that mirrors such a tile instead of
// turning it).
class DrawCore {
public:
    static constexpr double kSoftwareTileSize = 256;  // target pixels
    static constexpr int kMaxTilesPerSide = 128;

    // `textures` (the backend) outlives the core.
    DrawCore(PageArt art, PageTextures& textures, bool softwareRaster = false);

    // The triangles of list.items[first...] drawn through `view` (stage units to target pixels) on
    // a `width` x `height` target, into `out` (cleared first). Text items are laid out by `text`
    // (null: not drawn). A draw of the page residency: call pages().endDraw() once the backend
    // has drawn `out`.
    void build(const DrawList& list, std::size_t first, const Affine& view, int width, int height, TextLayout* text,
               FrameGeometry& out);

    // The finest image level a target of `pixelsPerUnit` pixels per stage unit reads.
    std::size_t finestLevelFor(double pixelsPerUnit) const;
    // Page residency with this art's images: see PageResidency.
    void queuePages(std::span<const int> imageIds, double pixelsPerUnit) {
        pages_.askAhead(art_.images, imageIds, finestLevelFor(pixelsPerUnit));
    }
    void preparePage(int index, double pixelsPerUnit) { pages_.prepare(art_.images, index, finestLevelFor(pixelsPerUnit)); }
    PageResidency& pages() { return pages_; }
    const PageResidency& pages() const { return pages_; }
    const PageArt& art() const { return art_; }
    bool softwareRaster() const { return softwareRaster_; }

private:
    void addImage(std::uint32_t index, const DrawItem& item, const Affine& toTarget);
    void addRect(std::uint32_t index, const DrawItem& item, const Affine& toTarget);
    void addText(std::uint32_t index, const DrawItem& item, const Affine& toTarget, TextLayout& text);
    // Appends a quad as one run; with `clipped`, only the part that `clip` keeps.
    void addQuad(std::uint32_t item, TextureRef texture, const TexturedQuad& quad, const QuadClip& clip, bool clipped);
    // Appends the part of the (s, t) rect `tile` of the quad that `clip` keeps.
    void addClippedTile(const TexturedQuad& quad, const Rect& tile, const QuadClip& clip, bool centreFan);
    // Whether the tile with these four vertices lies wholly off the target.
    bool outsideTarget(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) const;
    FrameVertex vertexAt(const TexturedQuad& quad, Point st) const;

    PageArt art_;
    PageResidency pages_;
    bool softwareRaster_ = false;
    bool reportedBadImage_ = false;
    // Of the frame being built.
    FrameGeometry* out_ = nullptr;
    std::size_t finestLevel_ = 0;
    int width_ = 0, height_ = 0;
    std::vector<TextLayout::Quad> textQuads_;  // reused by addText
};

}  // namespace platform
