/*
 * Checks that a container's children follow the edges of the visible area when it grows beyond the
 * 640x480 stage. capture records where the children stand and apply moves them for a given visible
 * rectangle, so positions must be set before the capture. A child near an edge shifts by as much
 * as that edge moved, one in the middle stays put, and the two axes are judged separately.
 */
#include <gtest/gtest.h>

#include "platform/display/edge_anchors.h"
#include "platform/display/shape.h"

using namespace platform;

namespace {

// A 20x20 square child centred at (x, y).
std::shared_ptr<Shape> squareAt(DisplayObject& parent, double x, double y) {
    auto s = std::make_shared<Shape>();
    s->fillRect({-10, -10, 20, 20}, Rgb{255, 255, 255});
    s->setPosition(x, y);
    parent.addChild(s);
    return s;
}

}  // namespace

TEST(EdgeAnchors, ChildrenKeepTheirDistanceFromTheNearestEdges) {
    DisplayObject hud;
    const struct {
        const char* what;
        Point home;
        Point onWide;  // visible -240..880 across (21:9), 0..480 down
        Point onTall;  // visible 0..640 across, -100..580 down
    } cases[] = {
        {"top left", {30, 30}, {-210, 30}, {30, -70}},
        {"top centre", {320, 25}, {320, 25}, {320, -75}},
        {"top right", {590, 40}, {830, 40}, {590, -60}},
        {"middle", {320, 240}, {320, 240}, {320, 240}},
        {"bottom left", {130, 440}, {-110, 440}, {130, 540}},
        {"bottom right", {530, 445}, {770, 445}, {530, 545}},
    };
    std::vector<std::shared_ptr<Shape>> children;
    for (const auto& c : cases) children.push_back(squareAt(hud, c.home.x, c.home.y));
    EdgeAnchors anchors;
    anchors.capture(hud);

    // The rectangle is x, y, width, height and so ends at 880: left children move by -240 (30 to
    // -210), right ones by 880 - 640 = 240 (590 to 830).
    anchors.apply({-240, 0, 1120, 480});
    for (std::size_t i = 0; i < children.size(); ++i) {
        EXPECT_DOUBLE_EQ(children[i]->x(), cases[i].onWide.x) << cases[i].what;
        EXPECT_DOUBLE_EQ(children[i]->y(), cases[i].onWide.y) << cases[i].what;
    }
    // This follows the wide view directly, yet x must be back at 30: shifts count from the
    // captured home, not from the current position.
    anchors.apply({0, -100, 640, 680});
    for (std::size_t i = 0; i < children.size(); ++i) {
        EXPECT_DOUBLE_EQ(children[i]->x(), cases[i].onTall.x) << cases[i].what;
        EXPECT_DOUBLE_EQ(children[i]->y(), cases[i].onTall.y) << cases[i].what;
    }
    // Back on the 640x480 stage every child is home again.
    anchors.apply({0, 0, 640, 480});
    for (std::size_t i = 0; i < children.size(); ++i) {
        EXPECT_DOUBLE_EQ(children[i]->x(), cases[i].home.x) << cases[i].what;
        EXPECT_DOUBLE_EQ(children[i]->y(), cases[i].home.y) << cases[i].what;
    }
}

TEST(EdgeAnchors, OnlyCapturedChildrenThatStillExistMove) {
    DisplayObject hud;
    auto kept = squareAt(hud, 30, 30);
    auto gone = squareAt(hud, 600, 30);
    EdgeAnchors anchors;
    anchors.capture(hud);
    auto later = squareAt(hud, 30, 400);  // a popup added after the capture
    hud.removeChild(gone.get());
    // The test lets go of its own reference too, so apply meets a captured child that has left the
    // hud.
    gone.reset();
    anchors.apply({-100, 0, 840, 480});
    EXPECT_DOUBLE_EQ(kept->x(), -70);
    EXPECT_DOUBLE_EQ(later->x(), 30);
}
