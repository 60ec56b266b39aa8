#include "platform/display/edge_anchors.h"

#include "platform/display/stage.h"

namespace platform {

namespace {

// Which third of `length` a centre at `at` lies in: -1, 0 or +1.
int pullFor(double at, double length) {
    if (at < length / 3) return -1;
    if (at > length * 2 / 3) return 1;
    return 0;
}

// How far a child pulled towards `pull` moves when the visible span is [low, high] instead of
// [0, length].
double shiftFor(int pull, double low, double high, double length) {
    if (pull < 0) return low;
    if (pull > 0) return high - length;
    return (low + high - length) / 2;
}

}  // namespace

void EdgeAnchors::capture(const DisplayObject& overlay) {
    entries_.clear();
    for (const auto& child : overlay.children()) {
        const Rect b = child->bounds(&overlay);
        const Point centre = b.empty() ? Point{child->x(), child->y()} : Point{b.x + b.width / 2, b.y + b.height / 2};
        entries_.push_back({child, {child->x(), child->y()}, pullFor(centre.x, Stage::kWidth), pullFor(centre.y, Stage::kHeight)});
    }
}

void EdgeAnchors::apply(const Rect& visible) const {
    for (const Entry& e : entries_) {
        const auto child = e.child.lock();
        if (!child) continue;
        child->setPosition(e.home.x + shiftFor(e.pullX, visible.x, visible.right(), Stage::kWidth),
                           e.home.y + shiftFor(e.pullY, visible.y, visible.bottom(), Stage::kHeight));
    }
}

}  // namespace platform
