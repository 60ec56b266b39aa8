#include "platform/render/fill_area.h"

#include <array>
#include <cmath>

#include "platform/display/stage.h"
#include "platform/display/text_field.h"

namespace platform {

double filledStageArea(const DrawItem& item, bool honourClips) {
    Rect local = item.rect;
    if (item.kind == DrawItem::Kind::Text) local = item.text ? item.text->ownBounds() : Rect{};
    if (item.kind == DrawItem::Kind::Image && item.imageId < 0) return 0;
    if (local.empty()) return 0;
    const Point p0 = item.transform.apply({local.x, local.y});
    const Point p1 = item.transform.apply({local.right(), local.y});
    const Point p2 = item.transform.apply({local.x, local.bottom()});
    const Point du{p1.x - p0.x, p1.y - p0.y}, dv{p2.x - p0.x, p2.y - p0.y};
    const double whole = std::abs(du.x * dv.y - du.y * dv.x);
    if (whole <= 0) return 0;

    // The stage's four edges, then the item's own cuts, all in the quad's (s, t) coordinates.
    std::array<ClipPlane, 4 + kMaxClipPlanes> planes{};
    std::size_t count = 0;
    for (const ClipPlane& edge : {ClipPlane{1, 0, 0}, ClipPlane{-1, 0, Stage::kWidth}, ClipPlane{0, 1, 0},
                                  ClipPlane{0, -1, Stage::kHeight}})
        planes[count++] = planeOnQuad(edge, p0, du, dv);
    if (honourClips)
        for (const ClipPlane& plane : item.clipPlanes()) planes[count++] = planeOnQuad(plane, p0, du, dv);
    return whole * polygonArea(clipRect({0, 0, 1, 1}, {planes.data(), count}));
}

double fillRatio(const DrawList& list, bool honourClips) {
    double area = 0;
    for (const DrawItem& item : list.items) area += filledStageArea(item, honourClips);
    return area / (Stage::kWidth * Stage::kHeight);
}

}  // namespace platform
