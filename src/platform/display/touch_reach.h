#pragma once

#include <limits>
#include <optional>
#include <vector>

#include "platform/display/geometry.h"
#include "platform/display/pressables.h"

namespace platform {

class Stage;

// Where a finger's press goes on a touch screen. A fingertip covers far more than a pointer's
// point, so every pressable answers in an area at least `reach` stage units on each side where
// there is room: its bounds grown about its centre into the free space around it, up to half the
// gap to a neighbour and to the edge of what the screen shows, and what one side has no room for
// grown on the other. A press on a pressable is that pressable's; a press beside one goes to the
// nearest pressable whose grown area holds it (of two whose areas overlap, the nearer); elsewhere
// it lands where it is. Only the innermost pressables count (a button, not the menu that holds it).
class TouchReach {
public:
    // The pressables now on `stage`; valid until the display changes.
    explicit TouchReach(Stage& stage);
    // The lists below point into all_: a copy would point into the original's. A move keeps
    // the vectors' storage, and with it the pointers.
    TouchReach(const TouchReach&) = delete;
    TouchReach& operator=(const TouchReach&) = delete;
    TouchReach(TouchReach&&) = default;

    // The stage point a press at `p` is taken at: inside the pressable it goes to, or `p`.
    Point pressPoint(Point p, double reach) const;
    // Of the area in which a press reaches `pressable`: its width along the row through the
    // pressable's centre and its height along the column, in stage units, to a thousandth, within
    // the part of the stage the screen shows (Stage::visibleRect). None
    // for a pressable that holds others, or that a press at its centre does not reach (covered).
    std::optional<Size> hitArea(const Pressable& pressable, double reach) const;

    const std::vector<Pressable>& pressables() const { return all_; }

private:
    // Whether a press at `p` reaches `target` (or something inside it) first.
    bool reaches(const Pressable& target, Point p) const;
    // The area in which a press reaches `pressable`, at most: its bounds grown into the room around it.
    Rect grown(const Pressable& pressable, double reach) const;
    // The pressable a press at `p` goes to; null when it lands on none.
    const Pressable* pressedAt(Point p, double reach, Point* at) const;

    Stage& stage_;
    std::vector<Pressable> all_;
    std::vector<const Pressable*> innermost_;  // those holding no other pressable
    std::vector<const Pressable*> uncovered_;  // ... of which a press at the centre reaches them
    // The grown area of each innermost pressable at the reach `grownFor_` (NaN: none yet), kept
    // between the many presses a hit area is measured with.
    mutable std::vector<Rect> grown_;
    mutable double grownFor_ = std::numeric_limits<double>::quiet_NaN();
};

}  // namespace platform
