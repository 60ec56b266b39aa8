#include "platform/display/touch_reach.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/display/stage.h"

namespace platform {

namespace {

Rect grownTo(const Rect& r, double reach) {
    const double dx = std::max(0.0, (reach - r.width) / 2);
    const double dy = std::max(0.0, (reach - r.height) / 2);
    return {r.x - dx, r.y - dy, r.width + 2 * dx, r.height + 2 * dy};
}

double distanceTo(const Rect& r, Point p) {
    const double dx = std::max({r.x - p.x, 0.0, p.x - r.right()});
    const double dy = std::max({r.y - p.y, 0.0, p.y - r.bottom()});
    return std::hypot(dx, dy);
}

// The point of `r` nearest to `p`, kept half a unit inside its edges (an edge may belong to a
// neighbour as well).
Point nearestInside(const Rect& r, Point p) {
    const auto keep = [](double v, double lo, double hi) { return lo < hi ? std::clamp(v, lo, hi) : (lo + hi) / 2; };
    return {keep(p.x, r.x + 0.5, r.right() - 0.5), keep(p.y, r.y + 0.5, r.bottom() - 0.5)};
}

}  // namespace

TouchReach::TouchReach(Stage& stage) : stage_(stage), all_(findPressables(stage)) {
    for (const Pressable& p : all_) {
        const bool holdsAnother = std::any_of(all_.begin(), all_.end(), [&](const Pressable& q) {
            return q.object != p.object && p.object->contains(q.object);
        });
        if (!holdsAnother) innermost_.push_back(&p);
    }
}

bool TouchReach::reaches(const Pressable& target, Point p) const {
    const DisplayObject* hit = stage_.pointerTarget(p);
    return hit != &stage_ && (target.object->contains(hit) || hit->contains(target.object));
}

const Pressable* TouchReach::pressedAt(Point p, double reach, Point* at) const {
    *at = p;
    for (const Pressable* q : innermost_)
        if (q->rect.contains(p) && reaches(*q, p)) return q;
    const Pressable* best = nullptr;
    double bestDistance = std::numeric_limits<double>::infinity();
    for (const Pressable* q : innermost_) {
        if (!grownTo(q->rect, reach).contains(p)) continue;
        const double d = distanceTo(q->rect, p);
        const Point inside = nearestInside(q->rect, p);
        if (d < bestDistance && reaches(*q, inside)) {
            bestDistance = d;
            best = q;
            *at = inside;
        }
    }
    return best;
}

Point TouchReach::pressPoint(Point p, double reach) const {
    Point at;
    pressedAt(p, reach, &at);
    return at;
}

std::optional<Size> TouchReach::hitArea(const Pressable& pressable, double reach) const {
    const Rect& r = pressable.rect;
    const Point centre{r.x + r.width / 2, r.y + r.height / 2};
    // Only where the screen shows the stage can a finger land.
    const Rect shown = stage_.visibleRect();
    const auto goesHere = [&](Point p) {
        if (!shown.contains(p)) return false;
        Point at;
        const Pressable* q = pressedAt(p, reach, &at);
        return q && q->object == pressable.object;
    };
    if (!goesHere(centre)) return std::nullopt;
    // Out from the centre in half-unit steps, as far as the grown area could reach.
    constexpr double kStep = 0.5;
    const double limit = std::max({r.width, r.height, reach}) / 2 + 1;
    const auto extent = [&](double dx, double dy) {
        double d = 0;
        while (d + kStep <= limit && goesHere({centre.x + dx * (d + kStep), centre.y + dy * (d + kStep)})) d += kStep;
        return d;
    };
    return Size{extent(-1, 0) + extent(1, 0), extent(0, -1) + extent(0, 1)};
}

}  // namespace platform
