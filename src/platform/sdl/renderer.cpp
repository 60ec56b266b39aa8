/*
 * Turns a DrawList into SDL geometry calls. Each draw sets the scaling quality, then has the core
 * build runs of triangles, calling back here for page textures and for text laid out as quads. The
 * runs then get their colours, and neighbours that share a texture are joined into one batch. Page
 * art is read from its file when a texture is wanted, and read again if a white silhouette is
 * needed for additive colour. The geometry, the frame's text textures and the batch buffers are
 * shared by these steps, so their order matters.
 */
#include "platform/sdl/renderer.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string_view>

#include "platform/display/text_field.h"
#include "platform/render/target_cover.h"

namespace platform {

namespace {

std::uint8_t unitToByte(double v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255.0)); }
std::uint8_t channelToByte(double v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0, 255.0))); }

// A renderer that cannot be queried counts as not software.
bool isSoftware(SDL_Renderer* sdl) {
    SDL_RendererInfo info{};
    return SDL_GetRendererInfo(sdl, &info) == 0 && info.name && std::string_view(info.name) == "software";
}

}  // namespace

std::unique_ptr<Renderer> Renderer::create(SDL_Renderer* sdl, const PageArt& art, std::string& error) {
    if (!sdl) {
        error = "no SDL renderer to draw with";
        return nullptr;
    }
    // Checks only that the files exist. Decoding waits until a page is uploaded, so a damaged page
    // passes here and fails in uploadPage.
    for (const std::string& path : art.pagePaths) {
        std::error_code ec;
        if (!std::filesystem::is_regular_file(path, ec)) {
            error = "art page " + path + " is missing";
            return nullptr;
        }
    }
    return std::unique_ptr<Renderer>(new Renderer(sdl, art, isSoftware(sdl)));
}

Renderer::Renderer(SDL_Renderer* sdl, const PageArt& art, bool software)
    : sdl_(sdl), pages_(art.pagePaths.size()), core_(art, *this, software), text_(sdl) {
    for (std::size_t i = 0; i < pages_.size(); ++i) pages_[i].path = art.pagePaths[i];
    // Triangles without a texture blend by the renderer's own draw mode, so rects need this for
    // their alpha to count; textures carry their own mode.
    SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
}

Renderer::~Renderer() = default;

namespace {

// The page's pixels in a 32-bit format with alpha (as the PNG decoder gives them, so a page is
// not copied once more to convert it); null (logged) when the file cannot be read.
SurfaceHandle readPage(const std::string& path) {
    SurfaceHandle loaded{IMG_Load(path.c_str())};
    if (!loaded) {
        std::fprintf(stderr, "renderer: cannot load art page %s: %s\n", path.c_str(), IMG_GetError());
        return nullptr;
    }
    // silhouetteOf walks the pixels as 32-bit values and relies on an alpha mask, so both must
    // hold for whatever is returned here.
    if (loaded->format->BytesPerPixel == 4 && loaded->format->Amask != 0) return loaded;
    SurfaceHandle pixels{SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_ARGB8888, 0)};
    if (!pixels) std::fprintf(stderr, "renderer: cannot convert art page %s: %s\n", path.c_str(), SDL_GetError());
    return pixels;
}

}  // namespace

bool Renderer::uploadPage(int index, int& width, int& height) {
    Page& page = pages_[static_cast<std::size_t>(index)];
    const SurfaceHandle pixels = readPage(page.path);
    if (!pixels) return false;
    width = pixels->w;
    height = pixels->h;
    page.texture.reset(SDL_CreateTextureFromSurface(sdl_, pixels.get()));
    if (!page.texture) {
        std::fprintf(stderr, "renderer: cannot make a texture of art page %s (%dx%d): %s\n", page.path.c_str(), width,
                     height, SDL_GetError());
        return false;
    }
    // The texture must exist before its modes can be set. The scale mode is applied here because
    // setQuality returns early while the quality stays the same and would not reach a page
    // uploaded later.
    SDL_SetTextureBlendMode(page.texture.get(), SDL_BLENDMODE_BLEND);
    applyScaleMode(page);
    return true;
}

void Renderer::releasePage(int index) {
    Page& page = pages_[static_cast<std::size_t>(index)];
    page.texture.reset();
    page.silhouette.reset();
    // Forgetting the failure lets the silhouette be tried once more after the page is loaded
    // again.
    page.silhouetteFailed = false;
}

SDL_Texture* Renderer::silhouetteOf(Page& page) {
    if (page.silhouette || page.silhouetteFailed) return page.silhouette.get();
    // Set ahead of the work so that every early return below leaves it set; otherwise a page that
    // cannot be read would be read from disk again on each tinted draw.
    page.silhouetteFailed = true;  // until it has been made
    // The silhouette keeps the alpha and turns every colour white, so an additive draw of it with
    // vertex colour k adds k * alpha to what is below. Made from the file again on first need, so
    // pages that are never tinted hold no second copy.
    const SurfaceHandle pixels = readPage(page.path);
    if (!pixels || SDL_LockSurface(pixels.get()) != 0) return nullptr;
    // With an alpha mask of 0xFF000000 this is 0x00FFFFFF: OR-ing it in fills the three colour
    // channels and leaves alpha as it was, whatever the channel order.
    const std::uint32_t colourBits = ~pixels->format->Amask;
    for (int y = 0; y < pixels->h; ++y) {
        // Rows are stepped by pitch, in bytes, because a row may be padded beyond its width times
        // four.
        auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(pixels->pixels) + y * pixels->pitch);
        for (int x = 0; x < pixels->w; ++x) row[x] |= colourBits;
    }
    SDL_UnlockSurface(pixels.get());
    page.silhouette.reset(SDL_CreateTextureFromSurface(sdl_, pixels.get()));
    if (!page.silhouette) return nullptr;
    SDL_SetTextureBlendMode(page.silhouette.get(), SDL_BLENDMODE_ADD);
    applyScaleMode(page);
    page.silhouetteFailed = false;
    return page.silhouette.get();
}

void Renderer::applyScaleMode(const Page& page) const {
    const SDL_ScaleMode mode = quality_ == RenderQuality::Low ? SDL_ScaleModeNearest : SDL_ScaleModeLinear;
    if (page.texture) SDL_SetTextureScaleMode(page.texture.get(), mode);
    if (page.silhouette) SDL_SetTextureScaleMode(page.silhouette.get(), mode);
}

void Renderer::setQuality(RenderQuality quality) {
    // The flag lets the first call through even when it asks for the quality the field already
    // starts with.
    if (qualityApplied_ && quality == quality_) return;
    quality_ = quality;
    qualityApplied_ = true;
    for (const Page& page : pages_) applyScaleMode(page);
    text_.setScaleMode(quality == RenderQuality::Low ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
}

// Gives target pixels per stage unit, taking the larger of the two axis ratios, or 1.0 when the
// output size cannot be read.
double Renderer::pixelsPerUnitOfTarget() const {
    int w = 0, h = 0;
    return SDL_GetRendererOutputSize(sdl_, &w, &h) == 0 ? std::max(w / Stage::kWidth, h / Stage::kHeight) : 1.0;
}

void Renderer::draw(const DrawList& list, const Affine& view, RenderQuality quality) { drawItems(list, 0, view, quality); }

void Renderer::clearAndDraw(const DrawList& list, const Affine& view, RenderQuality quality) {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(sdl_, &w, &h) != 0) w = h = 0;
    const FrameClear start = frameClearOf(list, core_.art().images, core_.art().scale, view, w, h);
    lastDrawCleared_ = start.clear;
    if (start.clear) {
        SDL_SetRenderDrawColor(sdl_, start.colour.r, start.colour.g, start.colour.b, 255);
        SDL_RenderClear(sdl_);
    }
    // Starts at the item frameClearOf chose, so a backdrop already painted by the clear is
    // skipped.
    drawItems(list, start.firstItem, view, quality);
}

// The order is fixed. Quality comes first so that pages uploaded during the build get the right
// scale mode. The text list is emptied before the build, because layOut fills it and its quads
// refer to it by position. The closing calls to the text cache and the pages wait until submit has
// flushed, since the batches still use those textures.
void Renderer::drawItems(const DrawList& list, std::size_t first, const Affine& view, RenderQuality quality) {
    setQuality(quality);
    SDL_Rect viewport{0, 0, 0, 0};
    SDL_RenderGetViewport(sdl_, &viewport);
    textTextures_.clear();
    core_.build(list, first, view, viewport.w, viewport.h, this, geometry_);
    submit(list);
    text_.endFrame();
    core_.pages().endDraw();
}

SdlPaint sdlPaintOf(const DrawItem& item, TextureRef::Kind kind) {
    SdlPaint paint;
    const std::uint8_t alpha = unitToByte(item.alpha);
    const ColorTransform& c = item.color;
    switch (kind) {
        case TextureRef::Kind::None: {
            const std::uint8_t fill[3] = {item.fill.r, item.fill.g, item.fill.b};
            std::uint8_t out[3];
            // The transform is applied in full here, as there is no texture to multiply: a fill of
            // 100 with mul 0.5 and add 20 gives 70. Results outside 0..255 are clamped.
            for (int i = 0; i < 3; ++i) out[i] = channelToByte(c.mul[i] * fill[i] + c.add[i]);
            paint.own = {out[0], out[1], out[2], alpha};
            break;
        }
        case TextureRef::Kind::Text: paint.own = {255, 255, 255, alpha}; break;  // the line is in its colour
        case TextureRef::Kind::Page: {
            std::uint8_t own[3], added[3];
            for (int i = 0; i < 3; ++i) {
                // A negative offset cannot be drawn additively: fold it into the multiplier, which
                // is exact for white and for black texels.
                own[i] = unitToByte(c.add[i] < 0 ? c.mul[i] + c.add[i] / 255.0 : c.mul[i]);
                // With mul 1, an add of 51 gives own 255 and added 51, while an add of -51 gives
                // own 204 and added 0. A multiplier above 1 is clamped to 255, so it does not
                // brighten.
                added[i] = unitToByte(c.add[i] > 0 ? c.add[i] / 255.0 : 0.0);
                // Tested after rounding, so an add too small to reach one step, such as 0.4, costs
                // no second pass.
                paint.adds = paint.adds || added[i] > 0;
            }
            paint.own = {own[0], own[1], own[2], alpha};
            paint.added = {added[0], added[1], added[2], alpha};
            break;
        }
    }
    return paint;
}

void appendSdlVertices(const FrameGeometry& frame, const FrameRun& run, SDL_Color colour, std::vector<SDL_Vertex>& vertices,
                       std::vector<int>& indices) {
    // Signed because the shift can be negative. After a flush the buffer is empty, so a run
    // starting at vertex 40 has base -40 and its index 40 becomes 0; with 50 vertices already
    // collected the base is 10 and the index becomes 50.
    const int base = static_cast<int>(vertices.size()) - static_cast<int>(run.firstVertex);
    for (std::uint32_t k = run.firstVertex; k < run.firstVertex + run.vertexCount; ++k) {
        const FrameVertex& v = frame.vertices[k];
        vertices.push_back(SDL_Vertex{{v.x, v.y}, colour, {v.u, v.v}});
    }
    for (std::uint32_t k = run.firstIndex; k < run.firstIndex + run.indexCount; ++k)
        indices.push_back(static_cast<int>(frame.indices[k]) + base);
}

void Renderer::submit(const DrawList& list) {
    for (const FrameRun& run : geometry_.runs) {
        const SdlPaint paint = sdlPaintOf(list.items[run.item], run.texture.kind);
        const auto index = static_cast<std::size_t>(run.texture.index);
        switch (run.texture.kind) {
            case TextureRef::Kind::None: addRun(run, nullptr, paint.own); break;
            case TextureRef::Kind::Text: addRun(run, textTextures_[index], paint.own); break;
            case TextureRef::Kind::Page: {
                Page& page = pages_[index];
                addRun(run, page.texture.get(), paint.own);
                // The additive pass follows its own run at once, so later items still cover both.
                // It also ends the current batch, since the silhouette is another texture. Without
                // a silhouette the item keeps only its multiplied colour.
                if (SDL_Texture* silhouette = paint.adds ? silhouetteOf(page) : nullptr) addRun(run, silhouette, paint.added);
                break;
            }
        }
    }
    flush();
}

void Renderer::addRun(const FrameRun& run, SDL_Texture* texture, SDL_Color colour) {
    // batchOpen_ is needed beside the texture because null is a real batch key, meaning
    // untextured, and cannot also mean that no batch exists.
    if (batchOpen_ && texture != batchTexture_) flush();
    batchOpen_ = true;
    batchTexture_ = texture;
    appendSdlVertices(geometry_, run, colour, vertices_, indices_);
}

void Renderer::flush() {
    if (batchOpen_ && !indices_.empty()) {
        if (SDL_RenderGeometry(sdl_, batchTexture_, vertices_.data(), static_cast<int>(vertices_.size()),
                               indices_.data(), static_cast<int>(indices_.size())) != 0) {
            if (!reportedDrawFailure_) std::fprintf(stderr, "renderer: drawing failed: %s\n", SDL_GetError());
            reportedDrawFailure_ = true;  // one line, not one per frame
        }
    }
    // Emptied even when drawing failed, so the failed triangles are dropped and not sent again
    // with the next texture.
    vertices_.clear();  // keeps capacity
    indices_.clear();
    batchOpen_ = false;
    batchTexture_ = nullptr;
}

// Produces one quad per text line in the item's local units. Each quad names its texture by
// position in textTextures_, which submit looks up later in the same draw.
void Renderer::layOut(const DrawItem& item, const Affine& toTarget, std::vector<TextLayout::Quad>& out) {
    if (!item.text) return;
    const TextField::Style& style = item.text->style();
    const std::string& text = item.text->text();
    if (text.empty() || style.size <= 0) return;

    // Render at the size the text is drawn at on the target, so it stays sharp when scaled.
    const double scale = std::max(std::hypot(toTarget.a, toTarget.b), std::hypot(toTarget.c, toTarget.d));
    const long rounded = std::lround(style.size * scale);
    if (rounded < 1) return;  // too small to see
    // Size 20 at scale 0.5 is rendered at 10 pixels, so each texture pixel spans 2 local units.
    // The ratio uses the capped size, so text beyond the cap keeps its extent and is merely
    // stretched.
    const int pixelSize = static_cast<int>(std::min<long>(rounded, TextCache::kMaxPixelSize));
    const double unitsPerPixel = style.size / pixelSize;  // local units per texture pixel

    const ColorTransform& c = item.color;
    const std::uint8_t own[3] = {style.colour.r, style.colour.g, style.colour.b};
    Rgb colour;
    std::uint8_t* channels[3] = {&colour.r, &colour.g, &colour.b};
    // The final colour goes into the rendered line itself, which is why sdlPaintOf gives text
    // white vertices; tinting there as well would apply the transform twice.
    for (int i = 0; i < 3; ++i) *channels[i] = channelToByte(c.mul[i] * own[i] + c.add[i]);

    const std::string_view all(text);
    double baseline = 0;  // local units: line i sits i line heights below the first
    // The bound includes the end of the text, so "a\n" yields "a" and then an empty line. After
    // the last line, start is one past the size and the loop ends.
    for (std::size_t start = 0; start <= all.size();) {
        std::size_t end = all.find('\n', start);
        if (end == std::string_view::npos) end = all.size();
        const std::string_view lineText = all.substr(start, end - start);
        if (const TextCache::Line* line = text_.line(style.font, style.bold, pixelSize, colour, lineText)) {
            const double w = line->width * unitsPerPixel;
            const double h = line->height * unitsPerPixel;
            double left = 0;
            if (style.align == TextAlign::Center) left = -w / 2;
            if (style.align == TextAlign::Right) left = -w;
            const double top = baseline - line->ascent * unitsPerPixel;
            // The index is taken before the push below, so it is the slot this line's texture is
            // about to fill.
            out.push_back({{left, top, w, h}, {0, 0, 1, 1}, static_cast<int>(textTextures_.size())});
            textTextures_.push_back(line->texture);
        }
        // Advances even when no line was returned, so a blank line still takes up its height.
        baseline += style.size * style.lineHeight;
        start = end + 1;
    }
}

bool saveTargetAsPng(SDL_Renderer* sdl, int width, int height, const std::string& path, std::string& error) {
    SurfaceHandle shot{SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888)};
    if (!shot) {
        error = std::string("cannot make a screenshot surface: ") + SDL_GetError();
        return false;
    }
    const SDL_Rect area{0, 0, width, height};
    // The format requested matches the surface's, so the pixels land in it directly, row by row at
    // its pitch.
    if (SDL_RenderReadPixels(sdl, &area, SDL_PIXELFORMAT_ARGB8888, shot->pixels, shot->pitch) != 0) {
        error = std::string("cannot read the rendered screenshot: ") + SDL_GetError();
        return false;
    }
    if (IMG_SavePNG(shot.get(), path.c_str()) != 0) {
        error = "cannot write screenshot " + path + ": " + IMG_GetError();
        return false;
    }
    return true;
}

}  // namespace platform
