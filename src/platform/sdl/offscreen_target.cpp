/*
 * Draws lists into memory with SDL's software renderer and reads the result back as a PNG or as
 * colours. create stacks three things, each needing the one before: the surface, the SDL renderer
 * on it, and the Renderer with the art. A picture has to be rendered before a read can return it.
 */
#include "platform/sdl/offscreen_target.h"

namespace platform {

std::unique_ptr<OffscreenTarget> OffscreenTarget::create(const PageArt& art, std::string& error, int width, int height) {
    // The constructor is private, so std::make_unique cannot be used. An early return below
    // destroys the half-built target along with whatever it already owns.
    std::unique_ptr<OffscreenTarget> target(new OffscreenTarget());
    target->width_ = width;
    target->height_ = height;
    target->surface_.reset(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!target->surface_) {
        error = std::string("cannot make the offscreen surface: ") + SDL_GetError();
        return nullptr;
    }
    target->sdl_.reset(SDL_CreateSoftwareRenderer(target->surface_.get()));
    if (!target->sdl_) {
        error = std::string("cannot make the software renderer: ") + SDL_GetError();
        return nullptr;
    }
    target->renderer_ = Renderer::create(target->sdl_.get(), art, error);
    // Renderer::create was handed error directly, so no message is added here.
    if (!target->renderer_) return nullptr;
    return target;
}

void OffscreenTarget::render(const DrawList& list, RenderQuality quality, const Affine& view) {
    renderer_->clearAndDraw(list, view, quality);
}

bool OffscreenTarget::savePng(const std::string& path, std::string& error) {
    return saveTargetAsPng(sdl_.get(), width_, height_, path, error);
}

Rgb OffscreenTarget::pixel(int x, int y) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return {};
    // Reading pixels runs the renderer's queued drawing first.
    std::uint32_t argb = 0;
    const SDL_Rect one{x, y, 1, 1};
    if (SDL_RenderReadPixels(sdl_.get(), &one, SDL_PIXELFORMAT_ARGB8888, &argb, 4) != 0) return {};
    // The mask drops the alpha byte: 0xFF102030 becomes 0x102030.
    return Rgb::fromHex(argb & 0xFFFFFFu);
}

std::vector<Rgb> OffscreenTarget::pixels() {
    std::vector<std::uint32_t> argb(static_cast<std::size_t>(kWidth) * kHeight);
    if (SDL_RenderReadPixels(sdl_.get(), nullptr, SDL_PIXELFORMAT_ARGB8888, argb.data(), kWidth * 4) != 0) return {};
    std::vector<Rgb> out;
    out.reserve(argb.size());
    for (const std::uint32_t p : argb) out.push_back(Rgb::fromHex(p & 0xFFFFFFu));
    return out;
}

}  // namespace platform
