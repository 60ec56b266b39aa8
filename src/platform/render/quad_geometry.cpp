#include "platform/render/quad_geometry.h"

namespace platform {

QuadClip QuadClip::onPiece(const Rect& piece) const {
    QuadClip out;
    out.count = count;
    for (std::size_t k = 0; k < count; ++k) {
        const ClipPlane& w = planes[k];
        // at(s, t) with s = x + width * s', t = y + height * t'
        out.planes[k] = {w.a * piece.width, w.b * piece.height, w.a * piece.x + w.b * piece.y + w.c};
    }
    out.kept = count == 0 ? QuadCoverage::Whole : coverage({0, 0, 1, 1}, out.span());
    return out;
}

QuadClip planesOnQuad(std::span<const ClipPlane> planes, const Parallelogram& quad) {
    QuadClip out;
    for (const ClipPlane& plane : planes.first(std::min(planes.size(), out.planes.size())))
        out.planes[out.count++] = planeOnQuad(plane, quad.p0, quad.du, quad.dv);
    return out;
}

QuadClip clipOnQuad(const DrawItem& item, const Rect& local) {
    if (item.clipCount == 0) return {};
    // The planes are in stage units, so the quad is taken in stage units too (not the target's).
    QuadClip out = planesOnQuad(item.clipPlanes(), parallelogramOf(item.transform, local));
    out.kept = coverage({0, 0, 1, 1}, out.span());
    if (out.kept != QuadCoverage::Part) out.count = 0;
    return out;
}

}  // namespace platform
