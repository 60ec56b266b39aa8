/*
 * Predicts the cost of drawing a list by clipping polygons instead of drawing. Each item's quad is
 * built twice from the same local rect: in stage units, to express its clip planes in (s, t), and
 * in target pixels, to measure what shows. coveredPixels turns one quad or image piece into an
 * area, and measureFill sums these by item kind and derives the texels read from them.
 */
#include "platform/render/fill_coverage.h"

#include <array>
#include <cmath>

#include "platform/assets/image_levels.h"
#include "platform/render/quad_geometry.h"
#include "platform/render/target_cover.h"
#include "platform/display/text_field.h"

namespace platform {

// Cuts in two spaces, so the order matters: the planes apply to the unit square, before its
// corners are mapped to the target, and the target's edges apply to the mapped polygon.
double coveredPixels(Point p0, Point du, Point dv, std::span<const ClipPlane> stPlanes, int width, int height) {
    const ClipPolygon kept = clipRect({0, 0, 1, 1}, stPlanes);
    if (kept.count < 3) return 0;
    ClipPolygon onTarget;
    for (std::size_t i = 0; i < kept.count; ++i) {
        const Point st = kept.points[i];
        onTarget.points[onTarget.count++] = {p0.x + st.x * du.x + st.y * dv.x, p0.y + st.x * du.y + st.y * dv.y};
    }
    // The target's four edges, as half-planes of target pixels: x >= 0, x <= width, y >= 0, y <= height.
    const double w = width, h = height;
    const std::array<ClipPlane, 4> edges{{{1, 0, 0}, {-1, 0, w}, {0, 1, 0}, {0, -1, h}}};
    const ClipPolygon visible = clipPolygon(onTarget, edges);
    return visible.count < 3 ? 0 : polygonArea(visible);
}

FillCoverage measureFill(const DrawList& list, const PageArt& art, const Affine& view, int width, int height,
                         std::vector<double>* perItem) {
    FillCoverage total;
    if (perItem) perItem->assign(list.items.size(), 0);
    // The view's two axes may be scaled differently; the longer one decides, so the finest level
    // suits the direction that needs more detail.
    const std::size_t finest = finestImageLevel(art.scale, std::max(std::hypot(view.a, view.b), std::hypot(view.c, view.d)));
    // A backdrop rect is drawn as the clear, which the caller counts.
    const bool backdrop = backdropOf(list, view, width, height).has_value();
    // The backdrop is item 0. Skipping it here leaves its perItem entry at the 0 assigned above.
    const std::size_t first = backdrop ? 1 : 0;
    total.clears = backdrop || !coversTarget(list, art.images, art.scale, view, width, height) ? 1 : 0;
    for (std::size_t index = first; index < list.items.size(); ++index) {
        const DrawItem& item = list.items[index];
        Rect local = item.rect;
        if (item.kind == DrawItem::Kind::Text) {
            if (!item.text) continue;
            local = item.text->ownBounds();
        }
        if (local.empty()) continue;
        // The clip planes are in stage units: the quad is taken in stage units to rewrite them.
        const QuadClip clip = planesOnQuad(item.clipPlanes(), parallelogramOf(item.transform, local));
        // The (s, t) coordinates of a point don't change when the view is applied to the whole
        // quad, so planes rewritten in stage units also fit this quad in target pixels.
        const Parallelogram quad = parallelogramOf(view * item.transform, local);
        const PageArt::Image* image = item.kind == DrawItem::Kind::Image && item.imageId >= 0 &&
                                              static_cast<std::size_t>(item.imageId) < art.images.size()
                                          ? &art.images[static_cast<std::size_t>(item.imageId)]
                                          : nullptr;
        double pixels = 0;
        // The choice depends on the whole quad's area, before any clipping, so an image sliding
        // off the target doesn't switch between pieces and whole.
        if (!image || !image->drawnByPieces(quad.area())) {
            pixels = coveredPixels(quad.p0, quad.du, quad.dv, clip.span(), width, height);
        } else {
            // Only the image's drawn parts are filled; the planes are rewritten for each part's (s, t).
            for (const Rect& piece : image->pieces) {
                const Parallelogram part = quad.part(piece);
                pixels += coveredPixels(part.p0, part.du, part.dv, clip.onPiece(piece).span(), width, height);
            }
        }
        if (perItem) (*perItem)[index] = pixels;
        switch (item.kind) {
            case DrawItem::Kind::Rect: total.rectPixels += pixels; break;
            case DrawItem::Kind::Text: total.textPixels += pixels; break;
            case DrawItem::Kind::Image: {
                if (!image) break;
                total.imagePixels += pixels;
                // The level is picked from the lengths of the quad's sides in target pixels. Level
                // 0 is the full-detail source, so level k is found at levels[k - 1].
                const std::size_t level = imageLevelFor(image->source, image->levels.size(), std::hypot(quad.du.x, quad.du.y),
                                                        std::hypot(quad.dv.x, quad.dv.y), finest);
                const Rect& source = level == 0 ? image->source : image->levels[level - 1].source;
                const double drawn = quad.area();
                // Texels are spread evenly over the quad, so the visible share of the area is the
                // share of the source read: a 200 x 100 source drawn over 5000 pixels with 2500
                // visible adds 10000. The check avoids dividing by a collapsed quad's zero area.
                if (drawn > 0) total.texels += pixels * source.width * source.height / drawn;
                break;
            }
        }
    }
    return total;
}

}  // namespace platform
