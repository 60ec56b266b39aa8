// The stage's shape kept on wide and tall outputs, as the real program shows it: screenshots of a
// race and of the map at 16:9 and 21:9 (and a race upright) have the output's size and no black
// bar at either side.

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <fstream>
#include <memory>

#include "scenarios/run_binary.h"

using test::freshDir;
using test::runGame;

namespace {

struct SurfaceFree {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceFree>;

// The share of pixels that are pure black (the renderer's clear colour, which nothing of the game
// paints) in the outermost four columns on each side.
double blackShareAtTheSides(const SDL_Surface& rgba) {
    const auto* px = static_cast<const std::uint8_t*>(rgba.pixels);
    long black = 0, all = 0;
    for (int y = 0; y < rgba.h; ++y)
        for (const int x : {0, 1, 2, 3, rgba.w - 4, rgba.w - 3, rgba.w - 2, rgba.w - 1}) {
            const std::uint8_t* p = px + y * rgba.pitch + x * 4;
            black += p[0] == 0 && p[1] == 0 && p[2] == 0 ? 1 : 0;
            ++all;
        }
    return static_cast<double>(black) / static_cast<double>(all);
}

}  // namespace

TEST(PictureShape, WideAndTallOutputsShowNoBlackBars) {
    const auto dir = freshDir("shape");
    {
        std::ofstream script(dir / "map.script");
        script << "1 click play_btn\n1 wait trackSelectWired=true\n";
    }
    const struct {
        const char* what;
        const char* size;
        std::string run;
    } cases[] = {
        {"race on desert1, 16:9", "854x480", "--race 1 --autopilot --frames 300"},
        {"race on city3, 21:9", "1120x480", "--race 12 --autopilot --frames 300"},
        {"race on ada2, 21:9", "1120x480", "--race 15 --autopilot --frames 300"},
        {"race on kemer, 9:16", "480x854", "--race 9 --autopilot --frames 300"},
        {"the main menu, 21:9", "1120x480", "--frames 400"},
        {"the map, 16:9", "854x480", "--script '" + (dir / "map.script").string() + "' --frames 400"},
        {"the map, 21:9", "1120x480", "--script '" + (dir / "map.script").string() + "' --frames 400"},
    };
    int index = 0;
    for (const auto& c : cases) {
        const auto shot = (dir / ("shot" + std::to_string(index) + ".png")).string();
        const auto save = dir / ("save" + std::to_string(index++));
        const auto run = runGame("--headless " + c.run + " --output-size " + c.size + " --save-dir '" + save.string() +
                                 "' --screenshot '" + shot + "' 2>/dev/null");
        ASSERT_EQ(run.exitCode, 0) << c.what;
        const Surface image{IMG_Load(shot.c_str())};
        ASSERT_TRUE(image) << c.what << ": " << IMG_GetError();
        const std::string size = std::to_string(image->w) + "x" + std::to_string(image->h);
        EXPECT_EQ(size, c.size) << c.what;
        const Surface rgba{SDL_ConvertSurfaceFormat(image.get(), SDL_PIXELFORMAT_RGBA32, 0)};
        ASSERT_TRUE(rgba);
        EXPECT_LT(blackShareAtTheSides(*rgba), 0.02) << c.what;
    }
}
