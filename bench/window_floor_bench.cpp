// What a frame costs a real window at least, apart from the game: SDL's accelerated renderer at
// 640x480 drawing one kind of fill per frame and presenting it, with the CPU of the whole process
// counted (a software GL's rasterizer threads included). On a software GL these figures are the
// floor under the game's own window figures (window-probe's cpu_ms/frame): a frame that paints
// the screen once costs at least the "OneOpaqueScreen" time, a race frame's road of thin strips
// more per pixel than big quads.
//
// Needs a display (run under Xvfb); skipped without one. Vsync is off, so frames run back to back.

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/sdl/sdl_handles.h"

namespace {

constexpr int kWidth = 640, kHeight = 480;

enum class Fill { ClearOnly, OneOpaqueScreen, OneBlendedScreen, ThinStrips };

// One screen of 2-pixel strips, each a quad of two triangles across the whole width, as the
// road's far strips are drawn.
constexpr int kStrips = kHeight / 2;

struct Window {
    platform::WindowHandle window;
    platform::RendererHandle renderer;
    platform::TextureHandle texture;
};

std::unique_ptr<Window> openWindow(benchmark::State& state) {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        state.SkipWithError("no display: run under Xvfb");
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        state.SkipWithError(SDL_GetError());
        return nullptr;
    }
    auto w = std::make_unique<Window>();
    w->window.reset(SDL_CreateWindow("window floor", 0, 0, kWidth, kHeight, 0));
    if (w->window) w->renderer.reset(SDL_CreateRenderer(w->window.get(), -1, SDL_RENDERER_ACCELERATED));
    if (!w->renderer) {
        state.SkipWithError(SDL_GetError());
        return nullptr;
    }
    // An opaque page of varied texels, twice the window in each direction, drawn at one texel
    // per pixel as the game's pages are.
    platform::SurfaceHandle page{SDL_CreateRGBSurfaceWithFormat(0, 2 * kWidth, 2 * kHeight, 32, SDL_PIXELFORMAT_ABGR8888)};
    auto* pixels = static_cast<std::uint32_t*>(page->pixels);
    for (int i = 0; i < page->w * page->h; ++i) pixels[i] = 0xff000000u | ((static_cast<std::uint32_t>(i) * 2654435761u) >> 8);
    w->texture.reset(SDL_CreateTextureFromSurface(w->renderer.get(), page.get()));
    SDL_SetTextureScaleMode(w->texture.get(), SDL_ScaleModeNearest);
    return w;
}

void BM_WindowFrameFloor(benchmark::State& state) {
    const auto fill = static_cast<Fill>(state.range(0));
    const auto w = openWindow(state);
    if (!w) return;
    SDL_Renderer* r = w->renderer.get();
    SDL_SetTextureBlendMode(w->texture.get(), fill == Fill::OneOpaqueScreen ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    const int quads = fill == Fill::ThinStrips ? kStrips : 1;
    const float stripHeight = static_cast<float>(kHeight) / static_cast<float>(quads);
    const SDL_Color white{255, 255, 255, 255};
    for (int q = 0; q < quads; ++q) {
        const float y0 = static_cast<float>(q) * stripHeight, y1 = y0 + stripHeight;
        const float v0 = y0 / (2 * kHeight), v1 = y1 / (2 * kHeight);
        const int base = static_cast<int>(vertices.size());
        vertices.push_back({{0, y0}, white, {0, v0}});
        vertices.push_back({{kWidth, y0}, white, {0.5f, v0}});
        vertices.push_back({{0, y1}, white, {0, v1}});
        vertices.push_back({{kWidth, y1}, white, {0.5f, v1}});
        indices.insert(indices.end(), {base, base + 1, base + 2, base + 1, base + 3, base + 2});
    }
    for (auto _ : state) {
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_RenderClear(r);
        if (fill != Fill::ClearOnly)
            SDL_RenderGeometry(r, w->texture.get(), vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                               static_cast<int>(indices.size()));
        SDL_RenderPresent(r);
    }
    state.counters["Triangles"] = fill == Fill::ClearOnly ? 0 : static_cast<double>(indices.size() / 3);
}
BENCHMARK(BM_WindowFrameFloor)
    ->ArgName("fill")
    ->Arg(static_cast<int>(Fill::ClearOnly))
    ->Arg(static_cast<int>(Fill::OneOpaqueScreen))
    ->Arg(static_cast<int>(Fill::OneBlendedScreen))
    ->Arg(static_cast<int>(Fill::ThinStrips))
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
