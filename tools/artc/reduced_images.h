#pragma once

#include <vector>

#include "rasterizer.h"

namespace artc {

// Reduced copies of an image for pieces drawn small: copy k (from 1) has half the pixels per unit
// of copy k - 1 in each direction, its pixel (x, y) the mean of pixels (2x..2x+1, 2y..2y+1) of the
// one before (premultiplied, so edges blend correctly; pixels past an odd edge count as clear).
// A copy of w x h pixels is therefore ceil(w / 2) x ceil(h / 2), and copy k maps onto the same
// place as the image when its width is taken as exactly width / 2^k.
//
// Every image gets copy 1 (a window at stage size draws from copy 1 only); further copies follow
// while both sides of the last one exceed kMinSide pixels, up to kMaxCopies.
struct ReducedCopies {
    static constexpr int kMinSide = 4;
    static constexpr int kMaxCopies = 8;
    std::vector<RasterImage> copies;  // copies[k - 1] is copy k
};

// Half of `image` in each direction, as described above; `local` and `ink` are kept.
RasterImage halved(const RasterImage& image);

ReducedCopies reduceImage(const RasterImage& image);

}  // namespace artc
