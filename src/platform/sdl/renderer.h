#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/sdl/sdl_handles.h"
#include "platform/sdl/text_cache.h"
#include "platform/display/draw_list.h"
#include "platform/display/geometry.h"
#include "platform/display/stage.h"
#include "platform/render/draw_core.h"
#include "platform/render/page_art.h"

namespace platform {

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
class Renderer final : private PageTextures, private TextLayout {
public:
    // A renderer for the pages of `art`. Pages become textures of `sdl` when first drawn (a race
    // needs a few of the atlas's many pages), their silhouettes when first drawn with an additive
    // colour. Null with `error` naming the page when a page file is missing.
    static std::unique_ptr<Renderer> create(SDL_Renderer* sdl, const PageArt& art, std::string& error);
    ~Renderer() override;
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

    // Pages with a texture at the moment, full detail and reduced (for tests and diagnostics).
    std::size_t loadedPages() const { return core_.pages().loadedPages(); }
    // Queues the pages these images are drawn from on this target (the levels it can use), to
    // be loaded by loadQueued before they are first drawn (PageResidency).
    void queuePages(const std::vector<int>& imageIds) { core_.queuePages(imageIds, pixelsPerUnitOfTarget()); }
    // Loads queued pages until `budgetMs` has passed, at least one when any is queued; returns
    // how many remain.
    std::size_t loadQueued(double budgetMs) { return core_.pages().loadQueued(budgetMs); }
    // The next draw releases the pages it does not read and that were not asked for ahead:
    // called when the screens are swapped (PageResidency).
    void releaseUndrawnAfterNextDraw() { core_.pages().releaseUndrawnAfterNextDraw(); }
    // Loads a page's images for this target now rather than at their first draw; out-of-range
    // pages are ignored.
    void preparePage(int index) { core_.preparePage(index, pixelsPerUnitOfTarget()); }

    // Whether big quads are split into tiles (true on the software renderer).
    bool tilesBigQuads() const { return core_.softwareRaster(); }
    // Textures of rendered text lines held at the moment (for tests and diagnostics).
    std::size_t cachedTextLines() const { return text_.lineCount(); }
    // The triangles of the last draw, as the drawing core made them (for tests).
    const FrameGeometry& lastGeometry() const { return geometry_; }

private:
    struct Page {
        std::string path;
        TextureHandle texture;     // the art, alpha-blended
        TextureHandle silhouette;  // same alpha, RGB 255, additive
        bool silhouetteFailed = false;  // drawn without its additive part
    };

    Renderer(SDL_Renderer* sdl, const PageArt& art, bool software);
    bool uploadPage(int index, int& width, int& height) override;
    void releasePage(int index) override;
    void layOut(const DrawItem& item, const Affine& toTarget, std::vector<TextLayout::Quad>& out) override;
    SDL_Texture* silhouetteOf(Page& page);
    void applyScaleMode(const Page& page) const;
    void setQuality(RenderQuality quality);
    // Stage units per target pixel of the current target, the larger of its two axes.
    double pixelsPerUnitOfTarget() const;
    void drawItems(const DrawList& list, std::size_t first, const Affine& view, RenderQuality quality);
    // Hands the core's runs to SDL, batched by texture, with each item's colour.
    void submit(const DrawList& list);
    // Appends a run to the batch of `texture` (null: untextured), flushing another batch first.
    void addRun(const FrameRun& run, SDL_Texture* texture, SDL_Color colour);
    void flush();

    SDL_Renderer* sdl_;  // not owned; outlives the renderer
    std::vector<Page> pages_;
    DrawCore core_;
    FrameGeometry geometry_;
    TextCache text_;
    std::vector<SDL_Texture*> textTextures_;  // the text lines of the frame being drawn
    bool reportedDrawFailure_ = false;
    RenderQuality quality_ = RenderQuality::High;
    bool qualityApplied_ = false;
    bool lastDrawCleared_ = true;

    // The batch being collected: all its triangles use `batchTexture_`.
    bool batchOpen_ = false;
    SDL_Texture* batchTexture_ = nullptr;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
};

// The vertex colours the desktop draws a run of `item` with: `own` on its texture and, where
// `adds`, `added` on the page's silhouette (see Renderer).
struct SdlPaint {
    SDL_Color own{};
    SDL_Color added{};
    bool adds = false;
};
SdlPaint sdlPaintOf(const DrawItem& item, TextureRef::Kind kind);
// Appends a run of the frame in `colour`, its indices rebased onto `vertices`.
void appendSdlVertices(const FrameGeometry& frame, const FrameRun& run, SDL_Color colour, std::vector<SDL_Vertex>& vertices,
                       std::vector<int>& indices);

// Reads the renderer's current target (`width` x `height` pixels from the top left) and writes it
// as a PNG. False with `error` set when reading or writing fails.
bool saveTargetAsPng(SDL_Renderer* sdl, int width, int height, const std::string& path, std::string& error);

}  // namespace platform
