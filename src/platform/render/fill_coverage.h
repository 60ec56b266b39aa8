#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "platform/display/draw_list.h"
#include "platform/display/geometry.h"
#include "platform/render/page_art.h"

namespace platform {

// What drawing a list costs a target in filled pixels: the area each item's triangles cover
// inside the target and inside the item's clip planes (transparent texels included, as the GPU
// fills them all), and the texels the images read from the levels the renderer picks for them.
// Text is counted by its estimated bounds. A backdrop (backdropOf) counts nothing: it is
// the target's clear, which `clears` tells of.
struct FillCoverage {
    double imagePixels = 0;
    double rectPixels = 0;
    double textPixels = 0;
    double texels = 0;  // texels read by the images, at the level each is drawn from
    // Frames that clear the target first (as a backend clears: see backdropOf): all but those whose opaque
    // parts cover it (coversTarget). A clear fills one whole target.
    int clears = 0;

    double pixels() const { return imagePixels + rectPixels + textPixels; }
    void add(const FillCoverage& frame) {
        imagePixels += frame.imagePixels;
        rectPixels += frame.rectPixels;
        textPixels += frame.textPixels;
        texels += frame.texels;
        clears += frame.clears;
    }
    // Texels read per image pixel drawn; 0 when no image is drawn.
    double texelsPerPixel() const { return imagePixels > 0 ? texels / imagePixels : 0; }
};

// Measures `list` drawn through `view` (stage units to target pixels) on a `width` x `height`
// target, as the drawing core (DrawCore) draws it with `art`. With `perItem`, also the pixels of each
// item, by index into list.items (resized to fit).
FillCoverage measureFill(const DrawList& list, const PageArt& art, const Affine& view, int width, int height,
                         std::vector<double>* perItem = nullptr);

// The target pixels the parallelogram p0 + s du + t dv (s, t in 0..1, in target pixels) covers
// inside the rect 0..width x 0..height and inside the planes (given in the parallelogram's own
// (s, t) coordinates).
double coveredPixels(Point p0, Point du, Point dv, std::span<const ClipPlane> stPlanes, int width, int height);

}  // namespace platform
