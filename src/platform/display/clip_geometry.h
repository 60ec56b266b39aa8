#pragma once

#include <array>
#include <cstddef>
#include <limits>
#include <span>

#include "platform/display/geometry.h"

namespace platform {

// A horizontal band of a parent's coordinates: the y from `top` down to `bottom` (y grows
// downwards). Either edge may be open (infinite).
struct ClipBand {
    static constexpr double kOpen = std::numeric_limits<double>::infinity();
    double top = -kOpen;
    double bottom = kOpen;

    bool open() const { return top == -kOpen && bottom == kOpen; }
    bool empty() const { return top >= bottom; }
    bool operator==(const ClipBand&) const = default;
};

// A half-plane: the points p with a * p.x + b * p.y + c >= 0 are kept.
struct ClipPlane {
    double a = 0, b = 0, c = 0;
    double at(Point p) const { return a * p.x + b * p.y + c; }
};

// At most this many half-planes cut one draw item: two nested bands.
inline constexpr std::size_t kMaxClipPlanes = 4;

// The kept part of a quad, as a convex polygon in the quad's own (s, t) coordinates, where
// (0, 0) is its first corner and (1, 0), (0, 1) the ends of its two edges. Each cut adds at
// most one corner: room for a four-sided piece cut by twelve half-planes.
struct ClipPolygon {
    static constexpr std::size_t kCapacity = 16;
    std::array<Point, kCapacity> points{};
    std::size_t count = 0;
};

// How much of a quad the planes keep.
enum class QuadCoverage { Whole, Part, None };

// A stage-space half-plane rewritten for the (s, t) coordinates of the parallelogram
// p0 + s * du + t * dv (all in stage units).
ClipPlane planeOnQuad(const ClipPlane& plane, Point p0, Point du, Point dv);

// Whether the planes, already in (s, t) coordinates, keep all, some or none of the rect `st`
// (a tile of the unit square, or the square itself).
QuadCoverage coverage(const Rect& st, std::span<const ClipPlane> planes);

// The part of the rect `st` that the (s, t) planes keep, corners in order; fewer than three
// corners means nothing is left.
ClipPolygon clipRect(const Rect& st, std::span<const ClipPlane> planes);
// The same for any convex polygon; planes beyond the polygon's room are not applied.
ClipPolygon clipPolygon(ClipPolygon polygon, std::span<const ClipPlane> planes);

// Area of a convex polygon, in the square of its coordinates' unit (in (s, t) coordinates, a
// fraction of the unit square).
double polygonArea(const ClipPolygon& polygon);

}  // namespace platform
