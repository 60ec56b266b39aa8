#pragma once

// Art and screenshot helpers for the backend tests: a tiny atlas page written with SDL into a
// temporary folder, and pixel reads of PNG screenshots.

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/assets/atlas.h"
#include "platform/sdl/sdl_handles.h"
#include "platform/display/color.h"
#include "platform/display/draw_list.h"

namespace backend_test {

using platform::Rgb;

// Image ids of the test page (art at 2x: 16x16 page pixels per 8x8 stage units).
constexpr int kSolidImage = 0;      // one opaque colour, kSolidColour
constexpr int kQuadrantImage = 1;   // top left red, top right green, bottom left blue, bottom right white
constexpr int kHalfAlphaImage = 2;  // white at alpha 128
constexpr Rgb kSolidColour{40, 80, 120};

inline std::filesystem::path tempDir() {
    const auto dir = std::filesystem::temp_directory_path() / ("motorcycle_backend_test_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    return dir;
}

// Removes the temporary folder when the test program ends (gtest owns the environment).
class TempDirCleanup : public ::testing::Environment {
public:
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove_all(tempDir(), ignored);
    }
};
inline const bool kTempDirCleanupRegistered = (::testing::AddGlobalTestEnvironment(new TempDirCleanup), true);

inline void fill(SDL_Surface* s, int x, int y, int w, int h, Rgb c, std::uint8_t a = 255) {
    const SDL_Rect r{x, y, w, h};
    SDL_FillRect(s, &r, SDL_MapRGBA(s->format, c.r, c.g, c.b, a));
}

// Writes the test page and returns an atlas describing it.
inline platform::Atlas writeTestAtlas() {
    const auto dir = tempDir();
    platform::SurfaceHandle page{SDL_CreateRGBSurfaceWithFormat(0, 64, 16, 32, SDL_PIXELFORMAT_ARGB8888)};
    fill(page.get(), 0, 0, 64, 16, {0, 0, 0}, 0);
    fill(page.get(), 0, 0, 16, 16, kSolidColour);
    fill(page.get(), 16, 0, 8, 8, {255, 0, 0});
    fill(page.get(), 24, 0, 8, 8, {0, 255, 0});
    fill(page.get(), 16, 8, 8, 8, {0, 0, 255});
    fill(page.get(), 24, 8, 8, 8, {255, 255, 255});
    fill(page.get(), 32, 0, 16, 16, {255, 255, 255}, 128);
    const std::string path = (dir / "page0.png").string();
    EXPECT_EQ(IMG_SavePNG(page.get(), path.c_str()), 0) << IMG_GetError();

    platform::Atlas atlas;
    atlas.pages = {{path, 64, 16}};
    atlas.images = {{0, {0, 0, 16, 16}, {0, 0, 8, 8}}, {0, {16, 0, 16, 16}, {0, 0, 8, 8}}, {0, {32, 0, 16, 16}, {0, 0, 8, 8}}};
    return atlas;
}

// A loaded PNG screenshot whose pixels can be read.
class Screenshot {
public:
    explicit Screenshot(const std::string& path) {
        platform::SurfaceHandle loaded{IMG_Load(path.c_str())};
        if (loaded) pixels_.reset(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_ARGB8888, 0));
    }
    bool loaded() const { return pixels_ != nullptr; }
    int width() const { return pixels_ ? pixels_->w : 0; }
    int height() const { return pixels_ ? pixels_->h : 0; }
    Rgb at(int x, int y) const {
        const auto* row = static_cast<const std::uint8_t*>(pixels_->pixels) + y * pixels_->pitch;
        const std::uint32_t argb = reinterpret_cast<const std::uint32_t*>(row)[x];
        return Rgb::fromHex(argb & 0xFFFFFFu);
    }

private:
    platform::SurfaceHandle pixels_;
};

// Whether every channel is within `tolerance` of the expected colour.
inline ::testing::AssertionResult near(Rgb actual, Rgb expected, int tolerance = 2) {
    const auto off = [&](int a, int e) { return a - e > tolerance || e - a > tolerance; };
    if (off(actual.r, expected.r) || off(actual.g, expected.g) || off(actual.b, expected.b))
        return ::testing::AssertionFailure() << "got (" << int(actual.r) << ", " << int(actual.g) << ", "
                                             << int(actual.b) << "), expected (" << int(expected.r) << ", "
                                             << int(expected.g) << ", " << int(expected.b) << ") +-" << tolerance;
    return ::testing::AssertionSuccess();
}

}  // namespace backend_test
