#include "race/ground.h"

#include <algorithm>

namespace game {

namespace {

// The ground's reach in its own units: well past the stage under any bank of the camera.
constexpr double kLeft = -500, kRight = 1140, kTop = -500, kBottom = 980;

}  // namespace

void layGround(RaceScene& scene) {
    platform::Shape& ground = *scene.groundFill;
    const platform::DisplayObject* layer = scene.backgroundLayer.get();
    // The copies' drawn rects in the ground's coordinates (the ground sits at (0, y) beside them).
    const auto rectOf = [&](const platform::Clip& copy) {
        platform::Rect r = copy.bounds(layer);
        r.x -= ground.x();
        r.y -= ground.y();
        return r;
    };
    const platform::Rect first = rectOf(*scene.bg);
    platform::Rect left = first, right = first;
    const bool twoCopies = scene.bg2->parent() == layer;
    if (twoCopies) {
        const platform::Rect second = rectOf(*scene.bg2);
        if (second.x < first.x) left = second;
        else right = second;
    }
    const double m = kGroundUnderEdges;
    const double top = first.y + m, bottom = first.bottom() - m;  // the band beside the background
    // Neighbouring rects overlap by a unit rather than touch, so no pixel centre on the line
    // between them falls to neither.
    const double overlap = 1;
    const auto fill = [&](double x0, double y0, double x1, double y1, platform::Rgb colour) {
        x0 = std::max(x0, kLeft);
        x1 = std::min(x1, kRight);
        if (x1 > x0 && y1 > y0) ground.fillRect({x0, y0, x1 - x0, y1 - y0}, colour);
    };
    ground.clear();
    fill(kLeft, top - overlap, left.x + m, bottom + overlap, scene.groundColour);
    fill(right.right() - m, top - overlap, kRight, bottom + overlap, scene.groundColour);
    if (twoCopies) fill(right.x - m, top - overlap, left.right() + m, bottom + overlap, scene.groundColour);
    fill(kLeft, bottom, kRight, kBottom, scene.groundColour);
    fill(kLeft, kTop, kRight, top, scene.baseColour);  // last: over the ground it overlaps
}

void placeBackgroundCopies(RaceScene& scene, const platform::Rect& visible, double bx, double by) {
    platform::Clip& bg = *scene.bg;
    platform::DisplayObject& layer = *scene.backgroundLayer;
    const auto showSecond = [&] {
        if (scene.bg2->parent() != &layer) layer.addChildAt(scene.bg2, 1);
    };
    const auto hideSecond = [&] {
        if (scene.bg2->parent() == &layer) layer.removeChild(scene.bg2.get());
    };
    // A copy's edge counts as inside when it is within the visible part of the stage, with the
    // same margins beside it as beside the 640-wide stage.
    const double leftEdge = visible.x - 50, rightEdge = visible.right() + 70;
    scene.bg2->setY(by);
    const double w = bg.width();

    if (bx + w <= leftEdge) {
        hideSecond();
        bx += w - 2;
    } else if (bx + w <= rightEdge) {
        showSecond();
        scene.bg2->setX(bx + w - 2);
    } else if (bx <= leftEdge) {
        hideSecond();
    }
    if (bx > leftEdge && bx < rightEdge) {
        showSecond();
        scene.bg2->setX(bx - w + 2);
    } else if (bx >= rightEdge) {
        hideSecond();
        bx -= w - 2;
    }
    bg.setPosition(bx, by);
    scene.groundFill->setY(by);
    layGround(scene);
}

}  // namespace game
