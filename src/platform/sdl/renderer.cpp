#include "platform/sdl/renderer.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <span>
#include <string_view>

#include "platform/assets/atlas.h"
#include "platform/assets/image_levels.h"
#include "platform/sdl/target_cover.h"
#include "platform/display/text_field.h"
#include "platform/free_memory.h"

namespace platform {

namespace {

std::uint8_t unitToByte(double v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255.0)); }
std::uint8_t channelToByte(double v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0, 255.0))); }

SDL_FPoint toFPoint(Point p) { return {static_cast<float>(p.x), static_cast<float>(p.y)}; }

double length(Point v) { return std::hypot(v.x, v.y); }

}  // namespace

std::unique_ptr<Renderer> Renderer::create(SDL_Renderer* sdl, const PageArt& art, std::string& error) {
    if (!sdl) {
        error = "no SDL renderer to draw with";
        return nullptr;
    }
    std::unique_ptr<Renderer> renderer(new Renderer(sdl, art));
    for (const std::string& path : art.pagePaths) {
        std::error_code ec;
        if (!std::filesystem::is_regular_file(path, ec)) {
            error = "art page " + path + " is missing";
            return nullptr;
        }
        Page page;
        page.path = path;
        renderer->pages_.push_back(std::move(page));
    }
    return renderer;
}

Renderer::Renderer(SDL_Renderer* sdl, const PageArt& art)
    : sdl_(sdl), images_(art.images), atlasScale_(art.scale), text_(sdl) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(sdl_, &info) == 0 && info.name && std::string_view(info.name) == "software")
        tileBigQuads_ = true;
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
    if (loaded->format->BytesPerPixel == 4 && loaded->format->Amask != 0) return loaded;
    SurfaceHandle pixels{SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_ARGB8888, 0)};
    if (!pixels) std::fprintf(stderr, "renderer: cannot convert art page %s: %s\n", path.c_str(), SDL_GetError());
    return pixels;
}

}  // namespace

Renderer::Page* Renderer::usePage(int index) {
    Page& page = pages_[static_cast<std::size_t>(index)];
    page.lastUse = draws_;
    if (page.texture) return &page;
    if (page.failed) return nullptr;
    page.failed = true;  // until it has loaded
    const SurfaceHandle pixels = readPage(page.path);
    if (!pixels) return nullptr;
    page.width = pixels->w;
    page.height = pixels->h;
    page.texture.reset(SDL_CreateTextureFromSurface(sdl_, pixels.get()));
    if (!page.texture) {
        std::fprintf(stderr, "renderer: cannot make a texture of art page %s (%dx%d): %s\n", page.path.c_str(),
                     page.width, page.height, SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(page.texture.get(), SDL_BLENDMODE_BLEND);
    applyScaleMode(page);
    page.failed = false;
    return &page;
}

void Renderer::preparePage(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= pages_.size()) return;
    const std::size_t finest = finestLevelOfTarget();
    if (finest == 0) {
        usePage(index);
        return;
    }
    // This target draws the page's images from their reduced copies: those pages are made
    // ready instead, and the full-detail page stays unloaded.
    std::vector<int> wanted;
    for (const PageArt::Image& image : images_)
        if (image.page == index) visitImagePages(image.page, image.levels, finest, [&](int page) { wanted.push_back(page); });
    std::sort(wanted.begin(), wanted.end());
    wanted.erase(std::unique(wanted.begin(), wanted.end()), wanted.end());
    for (const int page : wanted) usePage(page);
}

SDL_Texture* Renderer::silhouetteOf(Page& page) {
    if (page.silhouette || page.silhouetteFailed) return page.silhouette.get();
    page.silhouetteFailed = true;  // until it has been made
    // The silhouette keeps the alpha and turns every colour white, so an additive draw of it with
    // vertex colour k adds k * alpha to what is below. Made from the file again on first need, so
    // pages that are never tinted hold no second copy.
    const SurfaceHandle pixels = readPage(page.path);
    if (!pixels || SDL_LockSurface(pixels.get()) != 0) return nullptr;
    const std::uint32_t colourBits = ~pixels->format->Amask;
    for (int y = 0; y < pixels->h; ++y) {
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
    if (qualityApplied_ && quality == quality_) return;
    quality_ = quality;
    qualityApplied_ = true;
    for (const Page& page : pages_) applyScaleMode(page);
    text_.setScaleMode(quality == RenderQuality::Low ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
}

std::size_t Renderer::finestLevelFor(double atlasScale, double pixelsPerUnit) {
    return finestImageLevel(atlasScale, pixelsPerUnit);
}

void Renderer::draw(const DrawList& list, const Affine& view, RenderQuality quality) { drawItems(list, 0, view, quality); }

void Renderer::clearAndDraw(const DrawList& list, const Affine& view, RenderQuality quality) {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(sdl_, &w, &h) != 0) w = h = 0;
    const std::optional<Rgb> backdrop = backdropOf(list, view, w, h);
    if (!backdrop && coversTarget(list, images_, atlasScale_, view, w, h)) {
        // Every pixel gets an opaque paint: a clear would only be painted over.
        lastDrawCleared_ = false;
        drawItems(list, 0, view, quality);
        return;
    }
    lastDrawCleared_ = true;
    const Rgb clear = backdrop.value_or(Rgb{0, 0, 0});
    SDL_SetRenderDrawColor(sdl_, clear.r, clear.g, clear.b, 255);
    SDL_RenderClear(sdl_);
    drawItems(list, backdrop ? 1 : 0, view, quality);
}

std::optional<Rgb> Renderer::backdropOf(const DrawList& list, const Affine& view, int width, int height) {
    if (list.items.empty() || width <= 0 || height <= 0) return std::nullopt;
    const DrawItem& item = list.items.front();
    if (item.kind != DrawItem::Kind::Rect || item.clipCount != 0 || unitToByte(item.alpha) != 255 || item.rect.empty())
        return std::nullopt;
    // Every corner of the target lies inside the drawn parallelogram: its (s, t) are in 0..1.
    const Affine toTarget = view * item.transform;
    const Affine fromTarget = toTarget.inverted();
    if (std::abs(toTarget.determinant()) < 1e-12) return std::nullopt;
    const Rect& r = item.rect;
    for (const Point corner : {Point{0, 0}, Point{double(width), 0}, Point{0, double(height)}, Point{double(width), double(height)}}) {
        const Point local = fromTarget.apply(corner);
        if (!r.contains(local)) return std::nullopt;
    }
    const ColorTransform& c = item.color;
    const std::uint8_t fill[3] = {item.fill.r, item.fill.g, item.fill.b};
    std::uint8_t out[3];
    for (int i = 0; i < 3; ++i) out[i] = channelToByte(c.mul[i] * fill[i] + c.add[i]);
    return Rgb{out[0], out[1], out[2]};
}

void Renderer::drawItems(const DrawList& list, std::size_t first, const Affine& view, RenderQuality quality) {
    ++draws_;
    setQuality(quality);
    // The stage's scale on the target: the larger of the two axes, so neither loses detail.
    finestLevel_ = finestLevelFor(atlasScale_, std::max(std::hypot(view.a, view.b), std::hypot(view.c, view.d)));
    SDL_RenderGetViewport(sdl_, &viewport_);
    for (std::size_t index = first; index < list.items.size(); ++index) {
        const DrawItem& item = list.items[index];
        const Affine toTarget = view * item.transform;
        switch (item.kind) {
            case DrawItem::Kind::Image: drawImage(item, toTarget); break;
            case DrawItem::Kind::Rect: drawRect(item, toTarget); break;
            case DrawItem::Kind::Text: drawText(item, toTarget); break;
        }
    }
    flush();
    text_.endFrame();
    releaseIdlePages();
}

void Renderer::releaseIdlePages() {
    bool released = false;
    if (releaseUndrawn_) {
        releaseUndrawn_ = false;
        for (Page& page : pages_) {
            if (page.texture && page.lastUse != draws_ && !page.askedAhead) {
                release(page);
                released = true;
            }
            page.askedAhead = false;
        }
    }
    if (draws_ >= kReleaseAfterDraws)
        for (Page& page : pages_)
            if (page.texture && page.lastUse + kReleaseAfterDraws <= draws_) {
                release(page);
                released = true;
            }
    // A page is megabytes of pixels: without this the heap would keep them.
    if (released) returnFreedMemory();
}

void Renderer::release(Page& page) {
    page.texture.reset();
    page.silhouette.reset();
    page.silhouetteFailed = false;
}

std::size_t Renderer::finestLevelOfTarget() const {
    int w = 0, h = 0;
    const double pixelsPerUnit =
        SDL_GetRendererOutputSize(sdl_, &w, &h) == 0 ? std::max(w / Stage::kWidth, h / Stage::kHeight) : 1.0;
    return finestLevelFor(atlasScale_, pixelsPerUnit);
}

void Renderer::queuePages(const std::vector<int>& imageIds) {
    const std::size_t finest = finestLevelOfTarget();
    const auto want = [&](int pageIndex) {
        if (pageIndex < 0 || static_cast<std::size_t>(pageIndex) >= pages_.size()) return;
        Page& page = pages_[static_cast<std::size_t>(pageIndex)];
        page.askedAhead = true;
        if (page.texture || page.failed) return;
        if (std::find(loadQueue_.begin(), loadQueue_.end(), pageIndex) == loadQueue_.end())
            loadQueue_.insert(loadQueue_.begin(), pageIndex);
    };
    for (const int id : imageIds) {
        if (id < 0 || static_cast<std::size_t>(id) >= images_.size()) continue;
        const PageArt::Image& image = images_[static_cast<std::size_t>(id)];
        visitImagePages(image.page, image.levels, finest, want);
    }
}

std::size_t Renderer::loadQueued(double budgetMs) {
    const Uint64 start = SDL_GetPerformanceCounter();
    const double ticksPerMs = static_cast<double>(SDL_GetPerformanceFrequency()) / 1000.0;
    bool first = true;
    while (!loadQueue_.empty()) {
        if (!first && static_cast<double>(SDL_GetPerformanceCounter() - start) / ticksPerMs >= budgetMs) break;
        first = false;
        const int index = loadQueue_.back();
        loadQueue_.pop_back();
        usePage(index);
    }
    return loadQueue_.size();
}

void Renderer::drawImage(const DrawItem& item, const Affine& toTarget) {
    if (item.imageId < 0 || static_cast<std::size_t>(item.imageId) >= images_.size() ||
        images_[static_cast<std::size_t>(item.imageId)].page < 0 ||
        static_cast<std::size_t>(images_[static_cast<std::size_t>(item.imageId)].page) >= pages_.size()) {
        if (!reportedBadImage_)
            std::fprintf(stderr, "renderer: image %d is not in the art atlas; such images are not drawn\n", item.imageId);
        reportedBadImage_ = true;
        return;
    }
    const PageArt::Image& image = images_[static_cast<std::size_t>(item.imageId)];
    const Rect& r = item.rect;
    const QuadCoverage kept = prepareClip(item, r);
    if (kept == QuadCoverage::None) return;
    const Point p0 = toTarget.apply({r.x, r.y});
    const Point p1 = toTarget.apply({r.right(), r.y});
    const Point p2 = toTarget.apply({r.x, r.bottom()});
    const Point du{p1.x - p0.x, p1.y - p0.y}, dv{p2.x - p0.x, p2.y - p0.y};
    const std::size_t level = levelFor(image, length(du), length(dv), finestLevel_);
    const int pageIndex = level == 0 ? image.page : image.levels[level - 1].page;
    const Rect& source = level == 0 ? image.source : image.levels[level - 1].source;
    Page* loaded = usePage(pageIndex);
    if (!loaded) return;
    Page& page = *loaded;
    const double pw = page.width, ph = page.height;
    const Quad quad{p0, du, dv, {source.x / pw, source.y / ph}, {source.width / pw, 0}, {0, source.height / ph}};

    const std::uint8_t alpha = unitToByte(item.alpha);
    const ColorTransform& c = item.color;
    bool adds = false;
    std::uint8_t own[3], added[3];
    for (int i = 0; i < 3; ++i) {
        // A negative offset cannot be drawn additively: fold it into the multiplier, which is exact
        // for white and for black texels.
        own[i] = unitToByte(c.add[i] < 0 ? c.mul[i] + c.add[i] / 255.0 : c.mul[i]);
        added[i] = unitToByte(c.add[i] > 0 ? c.add[i] / 255.0 : 0.0);
        adds = adds || added[i] > 0;
    }
    const bool clipped = kept == QuadCoverage::Part;
    SDL_Texture* silhouette = adds ? silhouetteOf(page) : nullptr;
    const auto drawQuad = [&](const Quad& part) {
        addQuad(page.texture.get(), part, SDL_Color{own[0], own[1], own[2], alpha}, clipped);
        if (silhouette) addQuad(silhouette, part, SDL_Color{added[0], added[1], added[2], alpha}, clipped);
    };
    // SDL's software renderer copies axis-aligned pieces by whole pixels, which would show their
    // seams: it draws images whole.
    if (image.pieces.empty() || tileBigQuads_) {
        drawQuad(quad);
        return;
    }
    // Only the parts that hold drawn pixels: the rest is clear and would be filled for nothing.
    // The clip planes, in the whole quad's (s, t), are rewritten for each piece's own.
    const std::size_t planes = quadClipCount_;
    const std::array<ClipPlane, kMaxClipPlanes> whole = quadClips_;
    for (const Rect& piece : image.pieces) {
        const Quad part = partOf(quad, piece);
        for (std::size_t k = 0; k < planes; ++k) {
            const ClipPlane& w = whole[k];
            // at(s, t) with s = x + sw * s', t = y + th * t'
            quadClips_[k] = {w.a * piece.width, w.b * piece.height, w.a * piece.x + w.b * piece.y + w.c};
        }
        if (planes > 0 && coverage({0, 0, 1, 1}, {quadClips_.data(), planes}) == QuadCoverage::None) continue;
        drawQuad(part);
    }
    quadClipCount_ = planes;
}

Renderer::Quad Renderer::partOf(const Quad& quad, const Rect& piece) {
    const auto at = [&](Point base, Point u, Point v, double s, double t) {
        return Point{base.x + s * u.x + t * v.x, base.y + s * u.y + t * v.y};
    };
    return {at(quad.p0, quad.du, quad.dv, piece.x, piece.y),
            {quad.du.x * piece.width, quad.du.y * piece.width},
            {quad.dv.x * piece.height, quad.dv.y * piece.height},
            at(quad.uv0, quad.udu, quad.udv, piece.x, piece.y),
            {quad.udu.x * piece.width, quad.udu.y * piece.width},
            {quad.udv.x * piece.height, quad.udv.y * piece.height}};
}

QuadCoverage Renderer::prepareClip(const DrawItem& item, const Rect& local) {
    quadClipCount_ = 0;
    if (item.clipCount == 0) return QuadCoverage::Whole;
    // The planes are in stage units, so the quad is taken in stage units too (not the target's).
    const Point p0 = item.transform.apply({local.x, local.y});
    const Point p1 = item.transform.apply({local.right(), local.y});
    const Point p2 = item.transform.apply({local.x, local.bottom()});
    const Point du{p1.x - p0.x, p1.y - p0.y}, dv{p2.x - p0.x, p2.y - p0.y};
    for (const ClipPlane& plane : item.clipPlanes()) quadClips_[quadClipCount_++] = planeOnQuad(plane, p0, du, dv);
    const QuadCoverage kept = coverage({0, 0, 1, 1}, {quadClips_.data(), quadClipCount_});
    if (kept != QuadCoverage::Part) quadClipCount_ = 0;
    return kept;
}

std::size_t Renderer::levelFor(const PageArt::Image& image, double drawnWidth, double drawnHeight, std::size_t finest) {
    return imageLevelFor(image.source, image.levels.size(), drawnWidth, drawnHeight, finest);
}

std::size_t Renderer::loadedPages() const {
    return static_cast<std::size_t>(std::count_if(pages_.begin(), pages_.end(), [](const Page& p) { return p.texture != nullptr; }));
}

void Renderer::drawRect(const DrawItem& item, const Affine& toTarget) {
    const Rect& r = item.rect;
    if (r.empty()) return;
    const QuadCoverage kept = prepareClip(item, r);
    if (kept == QuadCoverage::None) return;
    const Point p0 = toTarget.apply({r.x, r.y});
    const Point p1 = toTarget.apply({r.right(), r.y});
    const Point p2 = toTarget.apply({r.x, r.bottom()});
    const Quad quad{p0, {p1.x - p0.x, p1.y - p0.y}, {p2.x - p0.x, p2.y - p0.y}, {0, 0}, {0, 0}, {0, 0}};
    const ColorTransform& c = item.color;
    const std::uint8_t fill[3] = {item.fill.r, item.fill.g, item.fill.b};
    std::uint8_t out[3];
    for (int i = 0; i < 3; ++i) out[i] = channelToByte(c.mul[i] * fill[i] + c.add[i]);
    addQuad(nullptr, quad, SDL_Color{out[0], out[1], out[2], unitToByte(item.alpha)}, kept == QuadCoverage::Part);
}

void Renderer::drawText(const DrawItem& item, const Affine& toTarget) {
    if (!item.text) return;
    const TextField::Style& style = item.text->style();
    const std::string& text = item.text->text();
    if (text.empty() || style.size <= 0) return;

    // Render at the size the text is drawn at on the target, so it stays sharp when scaled.
    const double scale = std::max(std::hypot(toTarget.a, toTarget.b), std::hypot(toTarget.c, toTarget.d));
    const long rounded = std::lround(style.size * scale);
    if (rounded < 1) return;  // too small to see
    const int pixelSize = static_cast<int>(std::min<long>(rounded, TextCache::kMaxPixelSize));
    const double unitsPerPixel = style.size / pixelSize;  // local units per texture pixel

    const ColorTransform& c = item.color;
    const std::uint8_t own[3] = {style.colour.r, style.colour.g, style.colour.b};
    Rgb colour;
    std::uint8_t* out[3] = {&colour.r, &colour.g, &colour.b};
    for (int i = 0; i < 3; ++i) *out[i] = channelToByte(c.mul[i] * own[i] + c.add[i]);
    const SDL_Color vertexColour{255, 255, 255, unitToByte(item.alpha)};

    const std::string_view all(text);
    double baseline = 0;  // local units: line i sits i line heights below the first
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
            const QuadCoverage kept = prepareClip(item, {left, top, w, h});
            const Point p0 = toTarget.apply({left, top});
            const Point p1 = toTarget.apply({left + w, top});
            const Point p2 = toTarget.apply({left, top + h});
            const Quad quad{p0, {p1.x - p0.x, p1.y - p0.y}, {p2.x - p0.x, p2.y - p0.y}, {0, 0}, {1, 0}, {0, 1}};
            if (kept != QuadCoverage::None) addQuad(line->texture, quad, vertexColour, kept == QuadCoverage::Part);
        }
        baseline += style.size * style.lineHeight;
        start = end + 1;
    }
}

void Renderer::addQuad(SDL_Texture* texture, const Quad& quad, SDL_Color colour, bool clipped) {
    if (batchOpen_ && texture != batchTexture_) flush();
    batchOpen_ = true;
    batchTexture_ = texture;

    int columns = 1, rows = 1;
    if (tileBigQuads_) {
        columns = std::max(1, static_cast<int>(std::ceil(length(quad.du) / kSoftwareTileSize)));
        rows = std::max(1, static_cast<int>(std::ceil(length(quad.dv) / kSoftwareTileSize)));
        // Tiles off the target are skipped, but the grid is capped all the same.
        columns = std::min(columns, kMaxTilesPerSide);
        rows = std::min(rows, kMaxTilesPerSide);
    }
    if (clipped && quadClipCount_ > 0) {
        const SDL_FPoint du = toFPoint(quad.du), dv = toFPoint(quad.dv);
        const bool turnedAxisAligned = tileBigQuads_ && du.x == 0 && dv.y == 0;
        for (int j = 0; j < rows; ++j)
            for (int i = 0; i < columns; ++i)
                addClippedTile(quad,
                               {static_cast<double>(i) / columns, static_cast<double>(j) / rows, 1.0 / columns, 1.0 / rows},
                               colour, turnedAxisAligned);
        return;
    }
    const int first = static_cast<int>(vertices_.size());
    for (int j = 0; j <= rows; ++j) {
        const double t = static_cast<double>(j) / rows;
        for (int i = 0; i <= columns; ++i) {
            const double s = static_cast<double>(i) / columns;
            const Point p{quad.p0.x + s * quad.du.x + t * quad.dv.x, quad.p0.y + s * quad.du.y + t * quad.dv.y};
            const Point uv{quad.uv0.x + s * quad.udu.x + t * quad.udv.x, quad.uv0.y + s * quad.udu.y + t * quad.udv.y};
            vertices_.push_back(SDL_Vertex{toFPoint(p), colour, toFPoint(uv)});
        }
    }
    const int stride = columns + 1;
    // SDL's software renderer turns pairs of triangles that form an axis-aligned rectangle into a
    // plain copy of the texture's rect, taking the texture corners from the top-left and
    // bottom-right vertices only. For a quad turned by 90 or 270 degrees that mirrors the image
    // instead of turning it, so such tiles are drawn as four triangles around their centre, which
    // it leaves to its triangle rasteriser.
    const SDL_FPoint du = toFPoint(quad.du), dv = toFPoint(quad.dv);
    const bool turnedAxisAligned = tileBigQuads_ && du.x == 0 && dv.y == 0;
    for (int j = 0; j < rows; ++j) {
        for (int i = 0; i < columns; ++i) {
            const int a = first + j * stride + i;
            const int b = a + 1, c = a + stride, d = c + 1;
            if (tileBigQuads_ && outsideViewport(a, b, c, d)) continue;  // nothing to rasterise
            if (!turnedAxisAligned) {
                indices_.insert(indices_.end(), {a, b, c, b, d, c});
                continue;
            }
            const SDL_Vertex& va = vertices_[static_cast<std::size_t>(a)];
            const SDL_Vertex& vd = vertices_[static_cast<std::size_t>(d)];
            const SDL_Vertex centre{{(va.position.x + vd.position.x) / 2, (va.position.y + vd.position.y) / 2},
                                    colour,
                                    {(va.tex_coord.x + vd.tex_coord.x) / 2, (va.tex_coord.y + vd.tex_coord.y) / 2}};
            const int m = static_cast<int>(vertices_.size());
            vertices_.push_back(centre);  // va and vd are not used past here: the push may move them
            indices_.insert(indices_.end(), {a, b, m, b, d, m, d, c, m, c, a, m});
        }
    }
}

void Renderer::addClippedTile(const Quad& quad, const Rect& tile, SDL_Color colour, bool centreFan) {
    const ClipPolygon kept = clipRect(tile, {quadClips_.data(), quadClipCount_});
    if (kept.count < 3) return;
    const auto vertexAt = [&](Point st) {
        const Point p{quad.p0.x + st.x * quad.du.x + st.y * quad.dv.x, quad.p0.y + st.x * quad.du.y + st.y * quad.dv.y};
        const Point uv{quad.uv0.x + st.x * quad.udu.x + st.y * quad.udv.x, quad.uv0.y + st.x * quad.udu.y + st.y * quad.udv.y};
        return SDL_Vertex{toFPoint(p), colour, toFPoint(uv)};
    };
    const int first = static_cast<int>(vertices_.size());
    const int n = static_cast<int>(kept.count);
    if (!centreFan && n == 4) {
        // A tile cut straight across its own axes is still a rectangle of the quad: drawn as an
        // uncut tile is (corner order and triangles), so it looks the same on every renderer.
        double s0 = kept.points[0].x, s1 = s0, t0 = kept.points[0].y, t1 = t0;
        for (const Point& p : std::span(kept.points.data(), kept.count)) {
            s0 = std::min(s0, p.x);
            s1 = std::max(s1, p.x);
            t0 = std::min(t0, p.y);
            t1 = std::max(t1, p.y);
        }
        const auto onCorner = [&](const Point& p) { return (p.x == s0 || p.x == s1) && (p.y == t0 || p.y == t1); };
        if (std::all_of(kept.points.begin(), kept.points.begin() + 4, onCorner)) {
            for (const Point corner : {Point{s0, t0}, Point{s1, t0}, Point{s0, t1}, Point{s1, t1}})
                vertices_.push_back(vertexAt(corner));
            indices_.insert(indices_.end(), {first, first + 1, first + 2, first + 1, first + 3, first + 2});
            return;
        }
    }
    for (std::size_t k = 0; k < kept.count; ++k) vertices_.push_back(vertexAt(kept.points[k]));
    if (!centreFan) {
        for (int k = 1; k + 1 < n; ++k) indices_.insert(indices_.end(), {first, first + k, first + k + 1});
        return;
    }
    // As for whole tiles: a turned piece must not reach the software renderer's rectangle copy.
    Point centre{0, 0};
    for (std::size_t k = 0; k < kept.count; ++k) {
        centre.x += kept.points[k].x / n;
        centre.y += kept.points[k].y / n;
    }
    const int m = static_cast<int>(vertices_.size());
    vertices_.push_back(vertexAt(centre));
    for (int k = 0; k < n; ++k) indices_.insert(indices_.end(), {first + k, first + (k + 1) % n, m});
}

bool Renderer::outsideViewport(int a, int b, int c, int d) const {
    float left = vertices_[static_cast<std::size_t>(a)].position.x, right = left;
    float top = vertices_[static_cast<std::size_t>(a)].position.y, bottom = top;
    for (const int k : {b, c, d}) {
        const SDL_FPoint& p = vertices_[static_cast<std::size_t>(k)].position;
        left = std::min(left, p.x);
        right = std::max(right, p.x);
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
    }
    return right < 0 || bottom < 0 || left > static_cast<float>(viewport_.w) || top > static_cast<float>(viewport_.h);
}

void Renderer::flush() {
    if (batchOpen_ && !indices_.empty()) {
        if (SDL_RenderGeometry(sdl_, batchTexture_, vertices_.data(), static_cast<int>(vertices_.size()),
                               indices_.data(), static_cast<int>(indices_.size())) != 0) {
            if (!reportedDrawFailure_) std::fprintf(stderr, "renderer: drawing failed: %s\n", SDL_GetError());
            reportedDrawFailure_ = true;  // one line, not one per frame
        }
    }
    vertices_.clear();  // keeps capacity
    indices_.clear();
    batchOpen_ = false;
    batchTexture_ = nullptr;
}

bool saveTargetAsPng(SDL_Renderer* sdl, int width, int height, const std::string& path, std::string& error) {
    SurfaceHandle shot{SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888)};
    if (!shot) {
        error = std::string("cannot make a screenshot surface: ") + SDL_GetError();
        return false;
    }
    const SDL_Rect area{0, 0, width, height};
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

PageArt PageArt::fromAtlas(const Atlas& atlas) {
    PageArt art;
    art.scale = atlas.scale;
    art.pagePaths.reserve(atlas.pages.size());
    for (const Atlas::Page& page : atlas.pages) art.pagePaths.push_back(page.path);
    art.images.reserve(atlas.images.size());
    for (const Atlas::Image& image : atlas.images) art.images.push_back({image.page, image.source, image.levels, image.pieces, image.solid});
    return art;
}

}  // namespace platform
