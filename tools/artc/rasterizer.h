#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <cairo.h>

#include "class_tree.h"
#include "svg_library.h"

namespace artc {

// A rasterized static run: premultiplied ARGB32 pixels (cairo's native format), trimmed to the
// drawn pixels plus one transparent pixel on every side.
struct RasterImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;  // row-major, width * height
    Box local;                          // where the image goes, in class units (padding included)
    Box ink;                            // what it draws: the local box without the 1 px padding
};

// Renders static runs with librsvg + cairo. Safe to use from several threads at once.
class Rasterizer {
public:
    // `scale` pixels per class unit (2: detail down to half a unit survives).
    Rasterizer(const SvgLibrary& library, double scale) : library_(library), scale_(scale) {}

    // The run's image; nullopt when it draws nothing. Throws ArtError when librsvg rejects it.
    std::optional<RasterImage> rasterize(const ClassTree& owner, const StaticRun& run) const;

    // Largest width or height of one image in pixels, padding included; bigger runs are drawn at a
    // lower scale so they still fit on a page.
    static constexpr int kMaxImagePixels = 4094;

    // Drawn pixels on a canvas, inclusive.
    struct PixelBox {
        int left, top, right, bottom;
    };

private:
    struct SurfaceDeleter {
        void operator()(cairo_surface_t* s) const;
    };
    using Surface = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;
    // A canvas in pixels: its top-left pixel is pixel (originX, originY) of class space at the scale.
    struct Canvas {
        int originX = 0, originY = 0, width = 0, height = 0;
    };

    // The run's elements inside clones of their groups, and the definitions they use, as SVG text.
    std::string documentBody(const ClassTree& owner, const StaticRun& run) const;
    static std::string documentStart(const ClassTree& owner);
    static Surface draw(const ClassTree& owner, const std::string& start, const std::string& body, const Canvas& canvas,
                        double scale);
    static RasterImage trimmed(const std::uint32_t* data, int stride, const PixelBox& box, const Canvas& canvas,
                               double scale);

    const SvgLibrary& library_;
    double scale_;
};

}  // namespace artc
