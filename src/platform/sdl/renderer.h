#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/assets/atlas.h"
#include "platform/sdl/sdl_handles.h"
#include "platform/sdl/text_cache.h"
#include "platform/display/clip_geometry.h"
#include "platform/display/draw_list.h"
#include "platform/display/geometry.h"
#include "platform/display/stage.h"

namespace platform {

// What the renderer needs of the art atlas: the page files and where each image sits on its page.
struct PageArt {
    struct Image {
        int page = 0;
        Rect source;  // on the page, pixels
        std::vector<Atlas::Level> levels;  // reduced copies, levels[k] is level k + 1
        std::vector<Rect> pieces;          // drawn parts, fractions of the rect; empty: whole
        Rect solid{};                      // its opaque part, fractions of the rect; empty: none
    };
    std::vector<std::string> pagePaths;
    std::vector<Image> images;  // indexed by image id
    double scale = 2;           // page pixels per stage unit at full detail (level 0)

    static PageArt fromAtlas(const Atlas& atlas);
};

// Draws DrawLists with one SDL renderer, the window's or an offscreen software one. Every item is
// textured triangles (SDL_RenderGeometry) with its full affine transform; consecutive items with
// the same texture go out in one call, from vertex and index buffers that are reused, so a warm
// frame allocates nothing.
//
// Colour: an item's ColorTransform (mul * c + add per channel) is drawn as the item with vertex
// colour `mul`, followed, where any add is positive, by the same triangles drawn additively from
// the page's silhouette (RGB 255, alpha kept) with vertex colour add / 255. Alpha is vertex alpha
// in both. A negative add darkens the vertex colour instead (exact for white and black texels).
// Rects and text are drawn in their final colour directly.
class Renderer {
public:
    // Quads whose edges are longer than this (output pixels) are split into tiles on the software
    // renderer, which is slow with big rotated quads and can crash on them.
    static constexpr double kSoftwareTileSize = 256;
    static constexpr int kMaxTilesPerSide = 128;

    // A renderer for the pages of `art`. Pages become textures of `sdl` when first drawn (a race
    // needs a few of the atlas's many pages), their silhouettes when first drawn with an additive
    // colour. Null with `error` naming the page when a page file is missing.
    static std::unique_ptr<Renderer> create(SDL_Renderer* sdl, const PageArt& art, std::string& error);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Draws the list into the renderer's current target; `view` maps stage units to target
    // pixels. Neither clears nor presents.
    void draw(const DrawList& list, const Affine& view, RenderQuality quality);
    // Clears the current target and draws the list. When the list opens with an opaque rect that
    // covers the whole target (a scene's backdrop), the clear takes its colour and the rect is not
    // filled a second time; when the list's opaque parts cover the target anyway (coversTarget),
    // there is no clear; otherwise the clear is black.
    void clearAndDraw(const DrawList& list, const Affine& view, RenderQuality quality);
    // Whether the last clearAndDraw cleared the target (for tests and diagnostics).
    bool lastDrawCleared() const { return lastDrawCleared_; }
    // The colour of the list's opening rect when it is opaque, uncut and covers the whole
    // `width` x `height` target through `view`.
    static std::optional<Rgb> backdropOf(const DrawList& list, const Affine& view, int width, int height);

    // The level (0: the image itself, k: its reduced copy k) an image drawn `drawnWidth` x
    // `drawnHeight` target pixels (its edges' lengths) is read from, as imageLevelFor says.
    static std::size_t levelFor(const PageArt::Image& image, double drawnWidth, double drawnHeight,
                                std::size_t finest = 0);
    // The finest level a target needs: the one whose pages have at least one pixel per target
    // pixel for art drawn at scale 1. A window at stage size (or a 640x480 screenshot) draws from
    // level 1 of 2x art; full-detail pages load only in a window larger than the stage. Pieces
    // drawn larger than scale 1 are magnified from that level.
    static std::size_t finestLevelFor(double atlasScale, double pixelsPerUnit);
    // Pages with a texture at the moment, full detail and reduced (for tests and diagnostics).
    std::size_t loadedPages() const;

    // Queues the pages these images are drawn from on this target (the levels it can use), to
    // be loaded by loadQueued before they are first drawn. Pages already loaded are skipped.
    void queuePages(const std::vector<int>& imageIds);
    // Loads queued pages, one after another, until `budgetMs` has passed: at least one when any
    // is queued, so a budget smaller than a page still makes progress. Returns how many remain.
    std::size_t loadQueued(double budgetMs);

    // A page not drawn from in this many draws (ten seconds of frames) is released: the art of a
    // race that has ended, a screen that has gone. Drawing from it again loads it again.
    static constexpr std::uint64_t kReleaseAfterDraws = 300;
    // Releases, at the end of the next draw, every page that draw does not read and that was not
    // asked for ahead (queuePages) since the last such release: called when the screens are
    // swapped, so the art of the screen that went does not wait out the idle time.
    void releaseUndrawnAfterNextDraw() { releaseUndrawn_ = true; }
    // Loads a page's texture now rather than at its first draw; out-of-range pages are ignored.
    void preparePage(int index);

    // Whether big quads are split into tiles (true on the software renderer).
    bool tilesBigQuads() const { return tileBigQuads_; }
    // Textures of rendered text lines held at the moment (for tests and diagnostics).
    std::size_t cachedTextLines() const { return text_.lineCount(); }

private:
    struct Page {
        std::string path;
        TextureHandle texture;     // the art, alpha-blended
        TextureHandle silhouette;  // same alpha, RGB 255, additive
        int width = 0, height = 0;
        std::uint64_t lastUse = 0;      // the draw that last read it (or loaded it ahead)
        bool failed = false;            // could not be loaded: its images are skipped
        bool askedAhead = false;        // queued ahead since the last release of undrawn pages
        bool silhouetteFailed = false;  // drawn without its additive part
    };
    // A parallelogram on the target: corner p0 and its two edges, with the texture coordinates
    // of the same corner and edges.
    struct Quad {
        Point p0, du, dv;
        Point uv0, udu, udv;
    };

    Renderer(SDL_Renderer* sdl, const PageArt& art);
    // The part of a quad over the rect `piece` of its (s, t) unit square.
    static Quad partOf(const Quad& quad, const Rect& piece);
    // The page's texture, loading it on first use; null when it cannot be loaded (logged once).
    Page* usePage(int index);
    SDL_Texture* silhouetteOf(Page& page);
    void applyScaleMode(const Page& page) const;
    void setQuality(RenderQuality quality);
    // The finest image level the current target needs (finestLevelFor at its output size).
    std::size_t finestLevelOfTarget() const;
    void releaseIdlePages();
    void release(Page& page);
    void drawItems(const DrawList& list, std::size_t first, const Affine& view, RenderQuality quality);

    void drawImage(const DrawItem& item, const Affine& toTarget);
    void drawRect(const DrawItem& item, const Affine& toTarget);
    void drawText(const DrawItem& item, const Affine& toTarget);

    // The item's clip planes rewritten for the (s, t) coordinates of its local rect `local`, in
    // `quadClips_`; says how much of the rect they keep.
    QuadCoverage prepareClip(const DrawItem& item, const Rect& local);
    // Appends a quad to the batch of `texture` (null: untextured), flushing another batch first.
    // With `clipped`, only the part that `quadClips_` keeps.
    void addQuad(SDL_Texture* texture, const Quad& quad, SDL_Color colour, bool clipped = false);
    // Appends the part of the (s, t) rect `tile` of the quad that `quadClips_` keeps.
    void addClippedTile(const Quad& quad, const Rect& tile, SDL_Color colour, bool centreFan);
    // Whether the tile with these four vertices lies wholly off the viewport.
    bool outsideViewport(int a, int b, int c, int d) const;
    void flush();

    SDL_Renderer* sdl_;  // not owned; outlives the renderer
    std::vector<PageArt::Image> images_;
    double atlasScale_ = 2;
    std::size_t finestLevel_ = 0;  // of the target being drawn
    std::uint64_t draws_ = 0;      // draw calls so far
    std::vector<int> loadQueue_;   // pages to load ahead, next at the back
    bool releaseUndrawn_ = false;  // the next draw releases the pages it does not read
    std::vector<Page> pages_;
    TextCache text_;
    bool tileBigQuads_ = false;
    bool reportedBadImage_ = false;
    bool reportedDrawFailure_ = false;
    SDL_Rect viewport_{0, 0, 0, 0};  // of the target being drawn, pixels
    RenderQuality quality_ = RenderQuality::High;
    bool qualityApplied_ = false;
    bool lastDrawCleared_ = true;

    // The batch being collected: all its triangles use `batchTexture_`.
    bool batchOpen_ = false;
    SDL_Texture* batchTexture_ = nullptr;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    // The clip planes of the item being drawn, in its quad's (s, t) coordinates.
    std::array<ClipPlane, kMaxClipPlanes> quadClips_{};
    std::size_t quadClipCount_ = 0;
};

// Reads the renderer's current target (`width` x `height` pixels from the top left) and writes it
// as a PNG. False with `error` set when reading or writing fails.
bool saveTargetAsPng(SDL_Renderer* sdl, int width, int height, const std::string& path, std::string& error);

}  // namespace platform
