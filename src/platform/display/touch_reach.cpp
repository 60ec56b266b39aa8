#include "platform/display/touch_reach.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/display/stage.h"

namespace platform {

namespace {

// How far a pressable's area grows on each side of one axis: `need` in all, half on each side,
// and what a side has no room for goes to the other side where that has room.
std::pair<double, double> split(double need, double roomBefore, double roomAfter) {
    if (need <= 0) return {0, 0};
    double before = std::min(need / 2, roomBefore);
    const double after = std::min(need - before, roomAfter);
    before = std::min(need - after, roomBefore);
    return {before, after};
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
    // A covered pressable (under a panel) takes no press, so leaves its neighbours their room.
    for (const Pressable* p : innermost_)
        if (reaches(*p, {p->rect.x + p->rect.width / 2, p->rect.y + p->rect.height / 2})) uncovered_.push_back(p);
}

Rect TouchReach::grown(const Pressable& pressable, double reach) const {
    const Rect& r = pressable.rect;
    const Rect shown = stage_.visibleRect();
    const double needX = reach - r.width, needY = reach - r.height;
    // Room on each side: up to the edge of what the screen shows, and up to half the gap to a
    // neighbour across from it (one that overlaps it, a container or a cover, bounds nothing).
    double left = r.x - shown.x, right = shown.right() - r.right();
    double up = r.y - shown.y, down = shown.bottom() - r.bottom();
    const double bandY0 = r.y - std::max(0.0, needY) / 2, bandY1 = r.bottom() + std::max(0.0, needY) / 2;
    const double bandX0 = r.x - std::max(0.0, needX) / 2, bandX1 = r.right() + std::max(0.0, needX) / 2;
    for (const Pressable* q : uncovered_) {
        const Rect& o = q->rect;
        if (q == &pressable || o.intersects(r)) continue;
        if (o.y < bandY1 && o.bottom() > bandY0) {
            if (o.right() <= r.x) left = std::min(left, (r.x - o.right()) / 2);
            if (o.x >= r.right()) right = std::min(right, (o.x - r.right()) / 2);
        }
        if (o.x < bandX1 && o.right() > bandX0) {
            if (o.bottom() <= r.y) up = std::min(up, (r.y - o.bottom()) / 2);
            if (o.y >= r.bottom()) down = std::min(down, (o.y - r.bottom()) / 2);
        }
    }
    const auto [growLeft, growRight] = split(needX, std::max(0.0, left), std::max(0.0, right));
    const auto [growUp, growDown] = split(needY, std::max(0.0, up), std::max(0.0, down));
    return {r.x - growLeft, r.y - growUp, r.width + growLeft + growRight, r.height + growUp + growDown};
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
    if (reach != grownFor_) {
        grown_.clear();
        for (const Pressable* q : innermost_) grown_.push_back(grown(*q, reach));
        grownFor_ = reach;
    }
    for (std::size_t i = 0; i < innermost_.size(); ++i) {
        const Pressable* q = innermost_[i];
        if (!grown_[i].contains(p)) continue;
        const double d = distanceTo(q->rect, p);
        // Where it is pressed: the nearest point of it, or (where that is a gap between its
        // pieces) its centre.
        Point inside = nearestInside(q->rect, p);
        if (!reaches(*q, inside)) inside = {q->rect.x + q->rect.width / 2, q->rect.y + q->rect.height / 2};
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
    const double limit = std::max({r.width, r.height, reach}) + 1;
    const auto extent = [&](double dx, double dy) {
        double d = 0;
        while (d + kStep <= limit && goesHere({centre.x + dx * (d + kStep), centre.y + dy * (d + kStep)})) d += kStep;
        // Then the edge between the last step in and the first out, to a thousandth of a unit.
        double out = d + kStep;
        while (out - d > 1e-3) {
            const double mid = (d + out) / 2;
            (goesHere({centre.x + dx * mid, centre.y + dy * mid}) ? d : out) = mid;
        }
        return d;
    };
    return Size{extent(-1, 0) + extent(1, 0), extent(0, -1) + extent(0, 1)};
}

}  // namespace platform
