#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/sdl/renderer.h"
#include "platform/sdl/sdl_handles.h"

namespace platform {

// A surface drawn by SDL's software renderer, with the art loaded: the headless backend's only
// drawing target and the window backend's fallback for screenshots. 640x480 unless asked for
// another size. Needs no video device.
class OffscreenTarget {
public:
    static constexpr int kWidth = 640;
    static constexpr int kHeight = 480;

    // Null with `error` set when the surface or the art cannot be made.
    static std::unique_ptr<OffscreenTarget> create(const PageArt& art, std::string& error, int width = kWidth,
                                                   int height = kHeight);

    // Clears to black (unless the list paints every pixel: coversTarget) and draws the list through
    // `view` (stage units to pixels; one unit per pixel by default). The pixels are final once the
    // next read (pixel, savePng) returns.
    void render(const DrawList& list, RenderQuality quality, const Affine& view = {});
    int width() const { return width_; }
    int height() const { return height_; }
    bool savePng(const std::string& path, std::string& error);
    // The colour at a pixel of the last render; black outside the surface.
    Rgb pixel(int x, int y);
    // Every pixel of the last render, row by row from the top left (kWidth * kHeight); empty when
    // they cannot be read.
    std::vector<Rgb> pixels();

    Renderer& renderer() { return *renderer_; }

private:
    OffscreenTarget() = default;

    int width_ = kWidth;
    int height_ = kHeight;

    // Destroyed in reverse order: the renderer's textures, then the SDL renderer, then the surface.
    SurfaceHandle surface_;
    RendererHandle sdl_;
    std::unique_ptr<Renderer> renderer_;
};

}  // namespace platform
