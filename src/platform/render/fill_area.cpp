/*
 * Works out painted area by geometry, without rasterizing: an item's quad is cut as a polygon in
 * its own (s, t) unit square, and the fraction left is scaled by the quad's full area.
 */
#include "platform/render/fill_area.h"

#include <array>
#include <cmath>

#include "platform/display/stage.h"
#include "platform/render/quad_geometry.h"
#include "platform/display/text_field.h"

namespace platform {

double filledStageArea(const DrawItem& item, bool honourClips) {
    Rect local = item.rect;
    if (item.kind == DrawItem::Kind::Text) local = item.text ? item.text->ownBounds() : Rect{};
    if (item.kind == DrawItem::Kind::Image && item.imageId < 0) return 0;
    if (local.empty()) return 0;
    const Parallelogram quad = parallelogramOf(item.transform, local);
    const double whole = quad.area();
    if (whole <= 0) return 0;

    // The stage's four edges, then the item's own cuts, all in the quad's (s, t) coordinates.
    const std::array<ClipPlane, 4> stageEdges{
        {{1, 0, 0}, {-1, 0, Stage::kWidth}, {0, 1, 0}, {0, -1, Stage::kHeight}}};
    const QuadClip edges = planesOnQuad(stageEdges, quad);
    ClipPolygon kept = clipRect({0, 0, 1, 1}, edges.span());
    if (honourClips) kept = clipPolygon(kept, planesOnQuad(item.clipPlanes(), quad).span());
    // An affine map keeps area ratios, so the share of the unit square that survives is the share
    // of the quad: a 100 x 50 item with half of it off the stage gives 5000 * 0.5 = 2500.
    return whole * polygonArea(kept);
}

double fillRatio(const DrawList& list, bool honourClips) {
    double area = 0;
    for (const DrawItem& item : list.items) area += filledStageArea(item, honourClips);
    return area / (Stage::kWidth * Stage::kHeight);
}

}  // namespace platform
