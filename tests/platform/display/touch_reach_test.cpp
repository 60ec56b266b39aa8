#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/display/shape.h"
#include "platform/display/stage.h"
#include "platform/display/touch_reach.h"

using namespace platform;

namespace {

// A menu (listening for presses itself, as the main menu does) holding two 30x20 buttons 10
// units apart, and a lone 20x20 button far from them; the stage's touch reach is 54 units.
struct Menu {
    static constexpr double kReach = 54;
    std::shared_ptr<Stage> stage = std::make_shared<Stage>();
    std::shared_ptr<DisplayObject> menu = std::make_shared<DisplayObject>();
    std::vector<std::string> pressed;

    std::shared_ptr<DisplayObject> button(const char* name, const Rect& r, DisplayObject& parent) {
        auto b = std::make_shared<DisplayObject>();
        b->setName(name);
        auto art = std::make_shared<Shape>();
        art->fillRect(r, {200, 100, 0});
        b->addChild(art);
        parent.addChild(b);
        return b;
    }
    Menu() {
        menu->setName("menu");
        stage->addChild(menu);
        button("left_btn", {100, 100, 30, 20}, *menu);
        button("right_btn", {140, 100, 30, 20}, *menu);
        auto lone = button("lone_btn", {400, 300, 20, 20}, *stage);
        // The menu decides by where the press is, as the main menu does.
        menu->addEventListener(EventType::PointerDown, [this](Event& e) {
            for (const char* name : {"left_btn", "right_btn"})
                if (menu->childByName(name)->hitTestPoint(e.stage.x, e.stage.y)) pressed.push_back(name);
        });
        lone->addEventListener(EventType::PointerDown, [this](Event&) { pressed.push_back("lone_btn"); });
        stage->setTouchReach(kReach);
    }
    std::optional<Size> hitArea(const char* name) {
        const TouchReach reach(*stage);
        for (const Pressable& p : reach.pressables())
            if (p.name == name) return reach.hitArea(p, kReach);
        return std::nullopt;
    }
};

}  // namespace

TEST(TouchReach, AFingerBesideAButtonPressesItAndTheSpaceBetweenTwoGoesToTheNearer) {
    const struct {
        Point at;
        bool touch;
        std::vector<std::string> pressed;
    } cases[] = {
        {{410, 310}, true, {"lone_btn"}},    // on it
        {{390, 290}, true, {"lone_btn"}},    // 10 units off both edges: within reach
        {{380, 310}, true, {}},              // 20 units off: beyond the grown 54 units
        {{410, 335}, true, {"lone_btn"}},    // below it
        {{410, 335}, false, {}},             // the mouse is exact
        {{134, 110}, true, {"left_btn"}},    // between the two, nearer the left one
        {{137, 110}, true, {"right_btn"}},   // nearer the right one
        {{115, 85}, true, {"left_btn"}},     // above the left one
        {{115, 140}, true, {}},              // 20 below: beyond reach
        {{92, 110}, true, {"left_btn"}},     // 8 left of it: where the right side has no room, the left grows
    };
    for (const auto& c : cases) {
        Menu m;
        m.stage->pointerDown(c.at, c.touch);
        EXPECT_EQ(m.pressed, c.pressed) << c.at.x << "," << c.at.y << (c.touch ? " touch" : " mouse");
    }
}

TEST(TouchReach, HitAreasGrowToTheReachWhereThereIsRoomAndSplitWhereThereIsNot) {
    Menu m;
    const auto lone = m.hitArea("lone_btn");
    ASSERT_TRUE(lone);
    EXPECT_NEAR(lone->width, Menu::kReach, 1);
    EXPECT_NEAR(lone->height, Menu::kReach, 1);
    const auto left = m.hitArea("left_btn");
    ASSERT_TRUE(left);
    EXPECT_NEAR(left->width, Menu::kReach, 1) << "half the gap of 10 to the right, and the rest grown to the left";
    const auto right = m.hitArea("right_btn");
    ASSERT_TRUE(right);
    EXPECT_NEAR(right->width, Menu::kReach, 1);
    EXPECT_NEAR(left->height, Menu::kReach, 1);
    EXPECT_FALSE(m.hitArea("menu")) << "a pressable that holds others has no area of its own";

    // Past the edge of what the screen shows no finger lands: the lone button's area ends there.
    // Against the edge of what the screen shows, the area grows away from it instead.
    m.stage->setVisibleRect({0, 0, 640, 322});
    const auto atEdge = m.hitArea("lone_btn");
    ASSERT_TRUE(atEdge);
    EXPECT_NEAR(atEdge->height, Menu::kReach, 1);
    m.stage->setVisibleRect({0, 0, 640, 315});
    EXPECT_NEAR(m.hitArea("lone_btn")->height, 315 - (300 - (Menu::kReach - 20)), 1)
        << "the button itself reaches past the edge: it grows upwards only, and is cut off there";

    // A button covered by another object cannot be reached at all.
    auto cover = std::make_shared<Shape>();
    cover->fillRect({390, 290, 40, 40}, {0, 0, 0});
    cover->setTakesInput(true);
    m.stage->addChild(cover);
    EXPECT_FALSE(m.hitArea("lone_btn"));
}
