// Smooth filtering (quality "on") draws the road as cleanly as nearest filtering: no thin dark
// line across it where one road piece meets the next, on any track.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/display/draw_list.h"
#include "platform/sdl/offscreen_target.h"
#include "support/race_fixture.h"

namespace {

using platform::OffscreenTarget;
using platform::RenderQuality;

constexpr int kW = OffscreenTarget::kWidth, kH = OffscreenTarget::kHeight;

std::vector<int> luma(const std::vector<platform::Rgb>& pixels) {
    std::vector<int> out;
    out.reserve(pixels.size());
    for (const platform::Rgb& p : pixels) out.push_back((299 * p.r + 587 * p.g + 114 * p.b) / 1000);
    return out;
}

struct SeamRow {
    int y = 0;
    int pixels = 0;
};

// A seam is a one-pixel line across the picture, darker with smooth filtering than with nearest
// filtering and darker than the rows above and below it. Smoothing softens edges (a marking's,
// a rider's) but darkens no long run of a single row.
constexpr int kDarkerThanNearest = 6;  // luma steps
constexpr int kDarkerThanNeighbours = 3;
constexpr int kSeamPixels = 40;        // in one row

std::vector<SeamRow> seams(const std::vector<int>& smooth, const std::vector<int>& nearest) {
    std::vector<SeamRow> rows;
    for (int y = 1; y + 1 < kH; ++y) {
        int count = 0;
        for (int x = 0; x < kW; ++x) {
            const int at = y * kW + x;
            const int here = smooth[at];
            const int neighbours = std::min(smooth[at - kW], smooth[at + kW]);
            count += here < nearest[at] - kDarkerThanNearest && here < neighbours - kDarkerThanNeighbours;
        }
        if (count >= kSeamPixels) rows.push_back({y, count});
    }
    return rows;
}

class SmoothSeams : public ::testing::TestWithParam<int> {};

TEST_P(SmoothSeams, TheRoadHasNoSeamWithSmoothFiltering) {
    const int slot = GetParam();
    std::string error;
    auto target = OffscreenTarget::create(platform::PageArt::fromAtlas(test::gameArt()->atlas()), error);
    ASSERT_TRUE(target) << error;
    test::RaceFixture f(slot);
    f.start();
    f.stage().keyDown(38);
    platform::DrawListBuilder builder;
    platform::DrawList list;
    int frame = 0;
    for (const int frames : {120, 100}) {  // under way, then faster on another stretch
        f.step(frames);
        frame += frames;
        builder.build(f.stage(), list);
        target->render(list, RenderQuality::Low);
        const std::vector<int> nearest = luma(target->pixels());
        target->render(list, RenderQuality::High);
        const std::vector<int> smooth = luma(target->pixels());
        ASSERT_EQ(nearest.size(), static_cast<std::size_t>(kW * kH));
        ASSERT_EQ(smooth.size(), nearest.size());
        const std::vector<SeamRow> found = seams(smooth, nearest);
        std::string rows;
        for (const SeamRow& r : found) rows += " y " + std::to_string(r.y) + " (" + std::to_string(r.pixels) + " px)";
        EXPECT_TRUE(found.empty()) << "slot " << slot << " frame " << frame << ":" << rows;
    }
}

INSTANTIATE_TEST_SUITE_P(AllTracks, SmoothSeams, ::testing::Range(1, 16),
                         [](const ::testing::TestParamInfo<int>& info) { return "slot" + std::to_string(info.param); });

}  // namespace
