#include "platform/render/draw_core.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/assets/image_levels.h"

namespace platform {

namespace {

double length(Point v) { return std::hypot(v.x, v.y); }

}  // namespace

DrawCore::DrawCore(PageArt art, PageTextures& textures, bool softwareRaster)
    : art_(std::move(art)), pages_(art_.pagePaths.size(), textures), softwareRaster_(softwareRaster) {}

std::size_t DrawCore::finestLevelFor(double pixelsPerUnit) const { return finestImageLevel(art_.scale, pixelsPerUnit); }

void DrawCore::build(const DrawList& list, std::size_t first, const Affine& view, int width, int height, TextLayout* text,
                     FrameGeometry& out) {
    out.clear();
    out_ = &out;
    width_ = width;
    height_ = height;
    pages_.beginDraw();
    // The stage's scale on the target: the larger of the two axes, so neither loses detail.
    finestLevel_ = finestLevelFor(std::max(std::hypot(view.a, view.b), std::hypot(view.c, view.d)));
    for (std::size_t index = first; index < list.items.size(); ++index) {
        const DrawItem& item = list.items[index];
        const Affine toTarget = view * item.transform;
        const auto at = static_cast<std::uint32_t>(index);
        switch (item.kind) {
            case DrawItem::Kind::Image: addImage(at, item, toTarget); break;
            case DrawItem::Kind::Rect: addRect(at, item, toTarget); break;
            case DrawItem::Kind::Text:
                if (text) addText(at, item, toTarget, *text);
                break;
        }
    }
    out_ = nullptr;
}

void DrawCore::addImage(std::uint32_t index, const DrawItem& item, const Affine& toTarget) {
    const bool known = item.imageId >= 0 && static_cast<std::size_t>(item.imageId) < art_.images.size() &&
                       art_.images[static_cast<std::size_t>(item.imageId)].page >= 0 &&
                       static_cast<std::size_t>(art_.images[static_cast<std::size_t>(item.imageId)].page) < pages_.pageCount();
    if (!known) {
        if (!reportedBadImage_)
            std::fprintf(stderr, "renderer: image %d is not in the art atlas; such images are not drawn\n", item.imageId);
        reportedBadImage_ = true;
        return;
    }
    const PageArt::Image& image = art_.images[static_cast<std::size_t>(item.imageId)];
    const Rect& r = item.rect;
    const QuadClip clip = clipOnQuad(item, r);
    if (clip.kept == QuadCoverage::None) return;
    const Parallelogram onTarget = parallelogramOf(toTarget, r);
    const std::size_t level = imageLevelFor(image.source, image.levels.size(), length(onTarget.du), length(onTarget.dv), finestLevel_);
    const int pageIndex = level == 0 ? image.page : image.levels[level - 1].page;
    const Rect& source = level == 0 ? image.source : image.levels[level - 1].source;
    const PageResidency::Page* page = pages_.use(pageIndex);
    if (!page || page->width <= 0 || page->height <= 0) return;
    const double pw = page->width, ph = page->height;
    const TexturedQuad quad{onTarget, uvOf({source.x / pw, source.y / ph, source.width / pw, source.height / ph})};
    const TextureRef texture{TextureRef::Kind::Page, pageIndex};
    const bool clipped = clip.kept == QuadCoverage::Part;
    if (softwareRaster_ || !image.drawnByPieces(onTarget.area())) {
        addQuad(index, texture, quad, clip, clipped);
        return;
    }
    // Only the parts that hold drawn pixels: the rest is clear and would be filled for nothing.
    for (const Rect& piece : image.pieces) {
        const QuadClip onPiece = clip.onPiece(piece);
        if (onPiece.kept == QuadCoverage::None) continue;
        addQuad(index, texture, quad.part(piece), onPiece, clipped);
    }
}

void DrawCore::addRect(std::uint32_t index, const DrawItem& item, const Affine& toTarget) {
    const Rect& r = item.rect;
    if (r.empty()) return;
    const QuadClip clip = clipOnQuad(item, r);
    if (clip.kept == QuadCoverage::None) return;
    addQuad(index, {}, {parallelogramOf(toTarget, r), {}}, clip, clip.kept == QuadCoverage::Part);
}

void DrawCore::addText(std::uint32_t index, const DrawItem& item, const Affine& toTarget, TextLayout& text) {
    textQuads_.clear();
    text.layOut(item, toTarget, textQuads_);
    for (const TextLayout::Quad& quad : textQuads_) {
        const QuadClip clip = clipOnQuad(item, quad.local);
        if (clip.kept == QuadCoverage::None) continue;
        addQuad(index, {TextureRef::Kind::Text, quad.texture}, {parallelogramOf(toTarget, quad.local), uvOf(quad.uv)}, clip,
                clip.kept == QuadCoverage::Part);
    }
}

FrameVertex DrawCore::vertexAt(const TexturedQuad& quad, Point st) const {
    const Point p = quad.position.at(st);
    const Point uv = quad.uv.at(st);
    return {static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(uv.x), static_cast<float>(uv.y)};
}

void DrawCore::addQuad(std::uint32_t item, TextureRef texture, const TexturedQuad& quad, const QuadClip& clip, bool clipped) {
    std::vector<FrameVertex>& vertices = out_->vertices;
    std::vector<std::uint32_t>& indices = out_->indices;
    FrameRun run{item, texture, static_cast<std::uint32_t>(vertices.size()), 0, static_cast<std::uint32_t>(indices.size()), 0};
    const auto endRun = [&] {
        run.vertexCount = static_cast<std::uint32_t>(vertices.size()) - run.firstVertex;
        run.indexCount = static_cast<std::uint32_t>(indices.size()) - run.firstIndex;
        if (run.indexCount > 0) out_->runs.push_back(run);
    };

    int columns = 1, rows = 1;
    if (softwareRaster_) {
        columns = std::max(1, static_cast<int>(std::ceil(length(quad.position.du) / kSoftwareTileSize)));
        rows = std::max(1, static_cast<int>(std::ceil(length(quad.position.dv) / kSoftwareTileSize)));
        // Tiles off the target are skipped, but the grid is capped all the same.
        columns = std::min(columns, kMaxTilesPerSide);
        rows = std::min(rows, kMaxTilesPerSide);
    }
    // Turned by 90 or 270 degrees on the target, as the rasteriser sees it (in floats).
    const bool turnedAxisAligned = softwareRaster_ && static_cast<float>(quad.position.du.x) == 0 &&
                                   static_cast<float>(quad.position.dv.y) == 0;
    if (clipped && clip.count > 0) {
        for (int j = 0; j < rows; ++j)
            for (int i = 0; i < columns; ++i)
                addClippedTile(quad,
                               {static_cast<double>(i) / columns, static_cast<double>(j) / rows, 1.0 / columns, 1.0 / rows},
                               clip, turnedAxisAligned);
        endRun();
        return;
    }
    const auto first = static_cast<std::uint32_t>(vertices.size());
    for (int j = 0; j <= rows; ++j) {
        const double t = static_cast<double>(j) / rows;
        for (int i = 0; i <= columns; ++i) vertices.push_back(vertexAt(quad, {static_cast<double>(i) / columns, t}));
    }
    const auto stride = static_cast<std::uint32_t>(columns + 1);
    for (int j = 0; j < rows; ++j) {
        for (int i = 0; i < columns; ++i) {
            const std::uint32_t a = first + static_cast<std::uint32_t>(j) * stride + static_cast<std::uint32_t>(i);
            const std::uint32_t b = a + 1, c = a + stride, d = c + 1;
            if (softwareRaster_ && outsideTarget(a, b, c, d)) continue;  // nothing to rasterise
            if (!turnedAxisAligned) {
                indices.insert(indices.end(), {a, b, c, b, d, c});
                continue;
            }
            const FrameVertex& va = vertices[a];
            const FrameVertex& vd = vertices[d];
            const FrameVertex centre{(va.x + vd.x) / 2, (va.y + vd.y) / 2, (va.u + vd.u) / 2, (va.v + vd.v) / 2};
            const auto m = static_cast<std::uint32_t>(vertices.size());
            vertices.push_back(centre);  // va and vd are not used past here: the push may move them
            indices.insert(indices.end(), {a, b, m, b, d, m, d, c, m, c, a, m});
        }
    }
    endRun();
}

void DrawCore::addClippedTile(const TexturedQuad& quad, const Rect& tile, const QuadClip& clip, bool centreFan) {
    std::vector<FrameVertex>& vertices = out_->vertices;
    std::vector<std::uint32_t>& indices = out_->indices;
    const ClipPolygon kept = clipRect(tile, clip.span());
    if (kept.count < 3) return;
    const auto first = static_cast<std::uint32_t>(vertices.size());
    const auto n = static_cast<std::uint32_t>(kept.count);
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
                vertices.push_back(vertexAt(quad, corner));
            indices.insert(indices.end(), {first, first + 1, first + 2, first + 1, first + 3, first + 2});
            return;
        }
    }
    for (std::size_t k = 0; k < kept.count; ++k) vertices.push_back(vertexAt(quad, kept.points[k]));
    if (!centreFan) {
        for (std::uint32_t k = 1; k + 1 < n; ++k) indices.insert(indices.end(), {first, first + k, first + k + 1});
        return;
    }
    // As for whole tiles: a turned piece must not reach the software renderer's rectangle copy.
    Point centre{0, 0};
    for (std::size_t k = 0; k < kept.count; ++k) {
        centre.x += kept.points[k].x / n;
        centre.y += kept.points[k].y / n;
    }
    const auto m = static_cast<std::uint32_t>(vertices.size());
    vertices.push_back(vertexAt(quad, centre));
    for (std::uint32_t k = 0; k < n; ++k) indices.insert(indices.end(), {first + k, first + (k + 1) % n, m});
}

bool DrawCore::outsideTarget(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) const {
    const std::vector<FrameVertex>& vertices = out_->vertices;
    float left = vertices[a].x, right = left;
    float top = vertices[a].y, bottom = top;
    for (const std::uint32_t k : {b, c, d}) {
        left = std::min(left, vertices[k].x);
        right = std::max(right, vertices[k].x);
        top = std::min(top, vertices[k].y);
        bottom = std::max(bottom, vertices[k].y);
    }
    return right < 0 || bottom < 0 || left > static_cast<float>(width_) || top > static_cast<float>(height_);
}

}  // namespace platform
