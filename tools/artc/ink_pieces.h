#pragma once

#include <vector>

#include "rasterizer.h"

namespace artc {

// The parts of an image that hold drawn pixels, so that a renderer fills only those: a grid of
// cells over the image, a cell kept when any pixel within kInkMargin of it is drawn, the kept
// cells merged into rectangles (runs in a row, then equal runs of neighbouring rows). Each piece
// is given as a fraction of the image's rect (x, y, width, height in 0..1).
//
// Empty when the pieces would save too little (more than kMostKeptFraction of the area kept) or
// be too many: the image is then drawn whole. The margin keeps the reduced copies' filtering
// fringe (two levels down) inside the pieces.
inline constexpr int kInkCell = 16;         // pixels of the full-detail image
inline constexpr int kInkMargin = 8;        // pixels
inline constexpr double kMostKeptFraction = 0.7;
inline constexpr std::size_t kMostPieces = 12;

std::vector<Box> inkPieces(const RasterImage& image);

}  // namespace artc
