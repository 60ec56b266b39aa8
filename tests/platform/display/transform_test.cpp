#include <gtest/gtest.h>

#include <memory>

#include "platform/display/shape.h"
#include "platform/display/stage.h"

using namespace platform;

namespace {

std::shared_ptr<Shape> box(double x, double y, double w, double h) {
    auto s = std::make_shared<Shape>();
    s->fillRect({x, y, w, h}, {255, 0, 0});
    return s;
}

void expectPoint(Point actual, double x, double y) {
    EXPECT_NEAR(actual.x, x, 1e-9);
    EXPECT_NEAR(actual.y, y, 1e-9);
}

void expectRect(const Rect& r, double x, double y, double w, double h) {
    EXPECT_NEAR(r.x, x, 1e-9);
    EXPECT_NEAR(r.y, y, 1e-9);
    EXPECT_NEAR(r.width, w, 1e-9);
    EXPECT_NEAR(r.height, h, 1e-9);
}

// A parent at (100, 50) scaled (2, 0.5) then rotated 90 degrees clockwise, holding a child at
// (10, 20) rotated -90 and scaled 3: the fixture where composition order matters.
struct Nested {
    std::shared_ptr<Stage> stage = std::make_shared<Stage>();
    std::shared_ptr<DisplayObject> parent = std::make_shared<DisplayObject>();
    std::shared_ptr<DisplayObject> child = std::make_shared<DisplayObject>();
    Nested() {
        stage->addChild(parent);
        parent->addChild(child);
        parent->setPosition(100, 50);
        parent->setScaleX(2);
        parent->setScaleY(0.5);
        parent->setRotation(90);
        child->setPosition(10, 20);
        child->setRotation(-90);
        child->setScale(3);
    }
};

}  // namespace

TEST(Transform, ComposesScaleBeforeRotationAndParentAfterChild) {
    Nested n;
    // Parent: (x, y) -> scale -> (2x, 0.5y) -> rotate 90 cw -> (-0.5y, 2x) -> + (100, 50).
    expectPoint(n.parent->localToGlobal({1, 0}), 100, 52);
    expectPoint(n.parent->localToGlobal({0, 1}), 99.5, 50);
    // Child origin sits at parent-local (10, 20).
    expectPoint(n.child->localToGlobal({0, 0}), 100 - 10, 50 + 20);
    // Child (1, 0): scale 3 -> (3, 0), rotate -90 -> (0, -3), + (10, 20) -> (10, 17) in parent.
    expectPoint(n.child->localToGlobal({1, 0}), 100 - 8.5, 50 + 20);
}

TEST(Transform, GlobalToLocalInvertsLocalToGlobal) {
    Nested n;
    for (Point p : {Point{0, 0}, Point{13.5, -7}, Point{640, 480}}) {
        const Point g = n.child->localToGlobal(p);
        expectPoint(n.child->globalToLocal(g), p.x, p.y);
    }
}

TEST(Transform, RotationIsNormalisedLikeTheRuntime) {
    DisplayObject o;
    const std::pair<double, double> cases[] = {{270, -90}, {-270, 90}, {180, 180}, {-180, 180}, {540, 180}, {45, 45}};
    for (auto [in, out] : cases) {
        o.setRotation(in);
        EXPECT_DOUBLE_EQ(o.rotation(), out) << in;
    }
}

TEST(Bounds, InEverySpaceUnderRotationAndNonUniformScale) {
    Nested n;
    n.child->addChild(box(0, 0, 4, 2));  // child-local 4x2 at the origin
    // In the child's own space.
    expectRect(n.child->bounds(n.child.get()), 0, 0, 4, 2);
    // In the parent's space: scale 3 -> 12x6, rotate -90 -> x 0..6, y -12..0, + (10, 20).
    expectRect(n.child->bounds(n.parent.get()), 10, 8, 6, 12);
    // On the stage: parent maps (x, y) -> (100 - 0.5y, 50 + 2x) -> x 100-10..100-4, y 70..82.
    expectRect(n.child->bounds(nullptr), 90, 70, 6, 12);
    // Drawn width and height are the bounds in the parent's space.
    EXPECT_NEAR(n.child->width(), 6, 1e-9);
    EXPECT_NEAR(n.child->height(), 12, 1e-9);
    EXPECT_NEAR(n.parent->width(), 6, 1e-9);
    EXPECT_NEAR(n.parent->height(), 12, 1e-9);
}

TEST(Bounds, OfAContainerUniteItsChildrenAndSetWidthScales) {
    auto root = std::make_shared<DisplayObject>();
    root->addChild(box(-10, -5, 10, 5));
    auto far = box(0, 0, 30, 15);
    far->setPosition(20, 10);
    root->addChild(far);
    expectRect(root->bounds(root.get()), -10, -5, 60, 30);
    root->setWidth(120);
    EXPECT_NEAR(root->scaleX(), 2, 1e-9);
    EXPECT_NEAR(root->width(), 120, 1e-9);
    EXPECT_NEAR(root->height(), 30, 1e-9);
}

TEST(HitTest, ObjectsOverlapByStageBoundingBoxes) {
    auto stage = std::make_shared<Stage>();
    auto a = box(0, 0, 10, 10);
    auto b = box(0, 0, 10, 10);
    stage->addChild(a);
    stage->addChild(b);
    const struct {
        double bx, by, rotation, sx;
        bool hit;
    } cases[] = {
        {5, 5, 0, 1, true},     // plain overlap
        {10, 0, 0, 1, false},   // edges touching only
        {25, 0, 0, 1, false},   // apart
        {25, 0, 0, -2, true},   // mirrored and stretched back over a
        {16, -2, 45, 1, true},  // rotated: its box reaches left of x 10
        {18, -2, 45, 1, false},
    };
    for (const auto& c : cases) {
        b->setPosition(c.bx, c.by);
        b->setRotation(c.rotation);
        b->setScaleX(c.sx);
        EXPECT_EQ(a->hitTestObject(*b), c.hit) << c.bx << "," << c.by << " r" << c.rotation << " sx" << c.sx;
        EXPECT_EQ(b->hitTestObject(*a), c.hit);
    }
}

TEST(HitTest, PointAgainstBoundsOrPieces) {
    auto stage = std::make_shared<Stage>();
    auto holder = std::make_shared<DisplayObject>();
    holder->addChild(box(0, 0, 10, 10));
    auto second = box(30, 0, 10, 10);
    holder->addChild(second);
    holder->setPosition(100, 100);
    holder->setScaleY(2);
    stage->addChild(holder);
    EXPECT_TRUE(holder->hitTestPoint(105, 119));          // inside the first piece (y scaled)
    EXPECT_FALSE(holder->hitTestPoint(105, 121));
    EXPECT_TRUE(holder->hitTestPoint(120, 105));          // in the gap, inside the bounding box
    EXPECT_FALSE(holder->hitTestPoint(120, 105, true));   // ...but on nothing drawn
    EXPECT_TRUE(holder->hitTestPoint(135, 105, true));
    second->setVisible(false);
    EXPECT_FALSE(holder->hitTestPoint(135, 105, true));   // hidden pieces are not hit
}

TEST(Children, IndexLookupAndMoves) {
    auto root = std::make_shared<DisplayObject>();
    auto a = std::make_shared<DisplayObject>();
    auto b = std::make_shared<DisplayObject>();
    auto c = std::make_shared<DisplayObject>();
    a->setName("a");
    b->setName("b");
    c->setName("c");
    root->addChild(a);
    root->addChild(b);
    root->addChildAt(c, 0);
    ASSERT_EQ(root->numChildren(), 3u);
    EXPECT_EQ(root->childAt(0), c);
    EXPECT_EQ(root->childIndex(b.get()), 2);
    EXPECT_EQ(root->childByName("a"), a);
    EXPECT_EQ(root->childByName("zzz"), nullptr);

    auto other = std::make_shared<DisplayObject>();
    other->addChild(a);  // moves, never two parents
    EXPECT_EQ(a->parent(), other.get());
    EXPECT_EQ(root->childIndex(a.get()), -1);
    EXPECT_FALSE(root->removeChild(a.get()));  // not a child: harmless
    b->addChild(other);
    EXPECT_EQ(root->findByPath("b/a"), nullptr);
    other->setName("o");
    EXPECT_EQ(root->findByPath("b/o/a"), a);
    EXPECT_TRUE(root->contains(a.get()));
    other->addChild(root);  // would make a cycle: refused
    EXPECT_EQ(root->parent(), nullptr);
}
