#pragma once

#include <array>
#include <cmath>
#include <cstddef>
#include <span>

#include "platform/display/clip_geometry.h"
#include "platform/display/draw_list.h"
#include "platform/display/geometry.h"

namespace platform {

// A parallelogram: corner p0 and its two edges. The point (s, t) of its unit square is
// p0 + s * du + t * dv.
struct Parallelogram {
    Point p0, du, dv;

    Point at(Point st) const { return {p0.x + st.x * du.x + st.y * dv.x, p0.y + st.x * du.y + st.y * dv.y}; }
    // The part over the rect `st` of its unit square.
    Parallelogram part(const Rect& st) const {
        return {at({st.x, st.y}), {du.x * st.width, du.y * st.width}, {dv.x * st.height, dv.y * st.height}};
    }
    double area() const { return std::abs(du.x * dv.y - du.y * dv.x); }
};

// The rect `local` through `transform`: its corner (x, y) first, du along its width, dv along
// its height.
inline Parallelogram parallelogramOf(const Affine& transform, const Rect& local) {
    const Point p0 = transform.apply({local.x, local.y});
    const Point p1 = transform.apply({local.right(), local.y});
    const Point p2 = transform.apply({local.x, local.bottom()});
    return {p0, {p1.x - p0.x, p1.y - p0.y}, {p2.x - p0.x, p2.y - p0.y}};
}

// A quad on the target with the texture coordinates of its corner and edges (the same (s, t)).
struct TexturedQuad {
    Parallelogram position;  // target pixels
    Parallelogram uv;        // texture coordinates, 0..1 over the texture

    TexturedQuad part(const Rect& st) const { return {position.part(st), uv.part(st)}; }
};

// The texture coordinates of the rect `uv` (0..1 over the texture), as a parallelogram.
inline Parallelogram uvOf(const Rect& uv) { return {{uv.x, uv.y}, {uv.width, 0}, {0, uv.height}}; }

// An item's clip planes rewritten for the (s, t) coordinates of one of its quads, and how much of
// the quad they keep. The planes are kept only when they cut it (`kept` is Part).
struct QuadClip {
    std::array<ClipPlane, kMaxClipPlanes> planes{};
    std::size_t count = 0;
    QuadCoverage kept = QuadCoverage::Whole;

    std::span<const ClipPlane> span() const { return {planes.data(), count}; }
    // The same planes for the (s, t) of the rect `piece` of the quad's unit square. `kept` says
    // how much of the piece they keep.
    QuadClip onPiece(const Rect& piece) const;
};

// The item's planes (stage units) on the quad of its local rect `local` in stage units.
QuadClip clipOnQuad(const DrawItem& item, const Rect& local);
// Stage-space planes on the quad `quad` (stage units), without judging what they keep.
QuadClip planesOnQuad(std::span<const ClipPlane> planes, const Parallelogram& quad);

}  // namespace platform
