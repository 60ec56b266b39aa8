// Which copy of an image every renderer reads: the smallest that still gives every target pixel a
// texel along both edges, never finer than the target needs, never a level the image lacks.

#include <gtest/gtest.h>

#include "platform/assets/image_levels.h"
#include "platform/render/page_art.h"

using platform::PageArt;

namespace {

// A 200 x 100 pixel image (100 x 50 units of 2x art) with reduced copies 1..3.
PageArt::Image imageWithLevels(int levels) {
    PageArt::Image image{0, {0, 0, 200, 100}, {}, {}};
    double divisor = 1;
    for (int k = 1; k <= levels; ++k) {
        divisor *= 2;
        image.levels.push_back({k, {0, 0, 200 / divisor, 100 / divisor}});
    }
    return image;
}

std::size_t levelFor(const PageArt::Image& image, double drawnWidth, double drawnHeight, std::size_t finest) {
    return platform::imageLevelFor(image.source, image.levels.size(), drawnWidth, drawnHeight, finest);
}

TEST(LevelChoice, TakesTheSmallestCopyWithATexelPerPixel) {
    struct Case {
        const char* name;
        double drawnWidth, drawnHeight;  // target pixels
        std::size_t finest;
        std::size_t expected;
    };
    const Case cases[] = {
        {"drawn at its own pixel size", 200, 100, 0, 0},
        {"magnified", 400, 200, 0, 0},
        {"just under half size", 101, 50.5, 0, 0},
        {"half size within rounding", 100.00001, 50, 0, 1},
        {"a quarter", 50, 25, 0, 2},
        {"an eighth", 25, 12.5, 0, 3},
        {"tiny: the smallest copy there is", 2, 1, 0, 3},
        {"squashed: the shorter edge decides", 25, 100, 0, 0},
        {"squashed the other way", 100, 12.5, 0, 1},
        {"drawn at no size", 0, 0, 0, 3},
        {"a stage-size target reads level 1 even magnified", 400, 200, 1, 1},
        {"finer than the image has", 400, 200, 9, 3},
    };
    const PageArt::Image image = imageWithLevels(3);
    for (const Case& c : cases)
        EXPECT_EQ(levelFor(image, c.drawnWidth, c.drawnHeight, c.finest), c.expected) << c.name;
}

TEST(LevelChoice, AnImageWithoutCopiesIsAlwaysReadWhole) {
    const PageArt::Image image = imageWithLevels(0);
    EXPECT_EQ(levelFor(image, 2, 1, 0), 0u);
    EXPECT_EQ(levelFor(image, 2, 1, 2), 0u);
}

TEST(LevelChoice, TheTargetSetsTheFinestLevel) {
    struct Case {
        double atlasScale, pixelsPerUnit;
        std::size_t expected;
    };
    const Case cases[] = {{2, 1, 1},     // a 640x480 window or screenshot of 2x art
                          {2, 1.5, 0},   // 960x720
                          {2, 3, 0},     // full screen
                          {2, 0.5, 2},   // a window half the stage's size
                          {2, 0.99, 1},  // a pixel short of the stage
                          {1, 1, 0},     {2, 0, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(platform::finestImageLevel(c.atlasScale, c.pixelsPerUnit), c.expected)
            << c.atlasScale << "x art at " << c.pixelsPerUnit << " px per unit";
}

}  // namespace
