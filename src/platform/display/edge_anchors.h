#pragma once

#include <memory>
#include <vector>

#include "platform/display/display_object.h"
#include "platform/display/geometry.h"

namespace platform {

// Keeps the children of an overlay (a HUD, a row of touch controls) at their authored distance
// from the nearest edges of the part of the stage the output shows. A child whose centre was
// authored in the left third of the 640x480 stage keeps its distance from the left edge, one in
// the right third from the right edge, one in the middle third stays centred; the same for the
// top, middle and bottom thirds. The overlay itself sits at the stage origin unscaled, so its
// coordinates are stage units.
class EdgeAnchors {
public:
    // Remembers where every present child of `overlay` stands now, as its home.
    void capture(const DisplayObject& overlay);
    // Moves each remembered child that still exists to its home, shifted for `visible`. With the
    // whole 640x480 stage visible every child is at its home.
    void apply(const Rect& visible) const;
    void clear() { entries_.clear(); }
    bool empty() const { return entries_.empty(); }

private:
    // -1 keeps to the low edge (left, top), +1 to the high edge, 0 to the centre.
    struct Entry {
        std::weak_ptr<DisplayObject> child;
        Point home;
        int pullX = 0;
        int pullY = 0;
    };
    std::vector<Entry> entries_;
};

}  // namespace platform
