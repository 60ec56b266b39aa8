/*
 * Checks the colour arithmetic of display objects, first on single ColorEffect values and then
 * through a draw list built from nested objects. An effect works on a channel as a multiply and an
 * add, and the builder folds the effects and alphas of parent and child into one set per item.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/display/draw_list.h"
#include "platform/display/shape.h"

using namespace platform;

TEST(ColorEffect, TintMixesEachChannelTowardsTheColour) {
    const struct {
        // The result is own * (1 - amount) + tint * amount: for 0.25 that is 200 * 0.75 + 0 = 150.
        double amount;
        double own, tint, expected;
    } cases[] = {{0, 200, 0, 200}, {1, 200, 10, 10}, {0.25, 200, 0, 150}, {0.5, 100, 255, 177.5}};
    for (const auto& c : cases) {
        ColorEffect e;
        e.tint = {static_cast<std::uint8_t>(c.tint), 0, 0};
        e.tintAmount = c.amount;
        EXPECT_DOUBLE_EQ(e.applyChannel(c.own, e.tint.r), c.expected) << c.amount;
    }
}

TEST(ColorEffect, BrightnessOneChangesNothingAndThreeAddsTwoHundred) {
    const struct {
        // Each unit above 1 adds 100, so 1.5 lifts 0 to 50. The last case would reach 300 and is
        // capped at 255.
        double brightness, own, expected;
    } cases[] = {{1, 40, 40}, {3, 40, 240}, {2, 40, 140}, {1.5, 0, 50}, {3, 100, 255}};
    for (const auto& c : cases) {
        ColorEffect e;
        e.brightness = c.brightness;
        EXPECT_DOUBLE_EQ(e.applyChannel(c.own, 0), c.expected) << c.brightness;
    }
}

TEST(ColorEffect, NestedEffectsComposeInTheDrawList) {
    auto outer = std::make_shared<DisplayObject>();
    auto inner = std::make_shared<Shape>();
    inner->fillRect({0, 0, 1, 1}, {100, 100, 100});
    outer->addChild(inner);
    inner->setTint({200, 0, 0}, 0.5);  // r: 0.5 c + 100; g, b: 0.5 c
    outer->setBrightness(2);           // + 100
    outer->setAlpha(0.5);
    inner->setAlpha(0.5);

    DrawListBuilder builder;
    DrawList list;
    builder.build(*outer, list);
    ASSERT_EQ(list.items.size(), 1u);
    const DrawItem& item = list.items[0];
    // Alphas multiply, 0.5 * 0.5. The inner tint applies before the outer brightness, which only
    // adds, so mul stays at the tint's 0.5.
    EXPECT_DOUBLE_EQ(item.alpha, 0.25);
    EXPECT_DOUBLE_EQ(item.color.mul[0], 0.5);
    EXPECT_DOUBLE_EQ(item.color.add[0], 200);  // 0.5*200 tint + 100 brightness
    EXPECT_DOUBLE_EQ(item.color.add[1], 100);

    // Hidden and fully transparent subtrees draw nothing; the warm list keeps its storage.
    const auto* storage = list.items.data();
    outer->setAlpha(0);
    builder.build(*outer, list);
    EXPECT_TRUE(list.items.empty());
    outer->setAlpha(1);
    inner->setVisible(false);
    builder.build(*outer, list);
    EXPECT_TRUE(list.items.empty());
    inner->setVisible(true);
    builder.build(*outer, list);
    // An equal pointer shows that neither the empty builds nor the refill moved the items to new
    // storage.
    EXPECT_EQ(list.items.data(), storage);
}
