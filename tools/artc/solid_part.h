#pragma once

#include <optional>

#include "rasterizer.h"

namespace artc {

// The largest axis-aligned rectangle of an image whose pixels are all fully opaque, as a fraction
// of the image (x, y, width, height in 0..1), so a renderer knows what the image hides beneath it
// whatever it is drawn over. Reduced copies average 2x2 blocks, so a copy's pixel is opaque
// exactly where all of the pixels it averages are: the part holds for every copy once rounded
// inwards to the copy's pixels.
//
// Nullopt when there is no such rectangle of at least kLeastSolidSide pixels each way and
// kLeastSolidFraction of the image: smaller ones would hide too little to be worth knowing.
inline constexpr int kLeastSolidSide = 32;
inline constexpr double kLeastSolidFraction = 0.25;

std::optional<Box> solidPart(const RasterImage& image);

}  // namespace artc
