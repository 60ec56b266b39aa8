#include "platform/display/clip_geometry.h"

#include <cmath>

namespace platform {

ClipPlane planeOnQuad(const ClipPlane& plane, Point p0, Point du, Point dv) {
    // at(p0 + s du + t dv) = at(p0) + s (a du.x + b du.y) + t (a dv.x + b dv.y)
    return {plane.a * du.x + plane.b * du.y, plane.a * dv.x + plane.b * dv.y, plane.at(p0)};
}

QuadCoverage coverage(const Rect& st, std::span<const ClipPlane> planes) {
    const Point corners[4] = {{st.x, st.y}, {st.right(), st.y}, {st.right(), st.bottom()}, {st.x, st.bottom()}};
    bool whole = true;
    for (const ClipPlane& plane : planes) {
        int kept = 0;
        for (const Point& p : corners) kept += plane.at(p) >= 0 ? 1 : 0;
        if (kept == 0) return QuadCoverage::None;  // a convex piece wholly outside one plane
        if (kept < 4) whole = false;
    }
    return whole ? QuadCoverage::Whole : QuadCoverage::Part;
}

ClipPolygon clipRect(const Rect& st, std::span<const ClipPlane> planes) {
    // Sutherland-Hodgman: each plane cuts the polygon left by the ones before it. Each cut adds at
    // most one corner, so the fixed storage always suffices.
    ClipPolygon polygon;
    polygon.points[0] = {st.x, st.y};
    polygon.points[1] = {st.right(), st.y};
    polygon.points[2] = {st.right(), st.bottom()};
    polygon.points[3] = {st.x, st.bottom()};
    polygon.count = 4;
    ClipPolygon next;
    for (std::size_t k = 0; k < planes.size() && k < kMaxClipPlanes; ++k) {
        const ClipPlane& plane = planes[k];
        next.count = 0;
        for (std::size_t i = 0; i < polygon.count; ++i) {
            const Point& p = polygon.points[i];
            const Point& q = polygon.points[(i + 1) % polygon.count];
            const double gp = plane.at(p), gq = plane.at(q);
            if (gp >= 0) next.points[next.count++] = p;
            if ((gp > 0 && gq < 0) || (gp < 0 && gq > 0)) {  // a corner on the line is kept once
                const double f = gp / (gp - gq);
                next.points[next.count++] = {p.x + f * (q.x - p.x), p.y + f * (q.y - p.y)};
            }
        }
        polygon = next;
        if (polygon.count < 3) {
            polygon.count = 0;
            break;
        }
    }
    return polygon;
}

double polygonArea(const ClipPolygon& polygon) {
    double twice = 0;
    for (std::size_t i = 0; i < polygon.count; ++i) {
        const Point& p = polygon.points[i];
        const Point& q = polygon.points[(i + 1) % polygon.count];
        twice += p.x * q.y - q.x * p.y;
    }
    return std::abs(twice) / 2;
}

}  // namespace platform
