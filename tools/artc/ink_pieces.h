#pragma once

#include <vector>

#include "rasterizer.h"

namespace artc {

// The parts of an image that hold drawn pixels, so that a renderer fills only those: a grid of
// cells over the image, a cell kept when any pixel within kInkMargin of it is drawn, the kept
// cells merged into rectangles (runs in a row, then equal runs of neighbouring rows). Each piece
// is given as a fraction of the image's rect (x, y, width, height in 0..1).
//
// Several grids are tried (kInkCells, in order; of equal areas the first wins) and the one keeping
// the least area in at most kMostPieces pieces is chosen: a thin band across a wide image (a bridge's deck) keeps a
// few pixel rows more than its ink with short cells, where square ones would keep whole rows of
// cells.
//
// Empty when the pieces would save too little (more than kMostKeptFraction of the area kept) or
// be too many on every grid: the image is then drawn whole. The margin keeps the reduced copies'
// filtering fringe (two levels down) inside the pieces.
struct InkCell {
    int width, height;  // pixels of the full-detail image
};
inline constexpr InkCell kInkCells[] = {{16, 16}, {16, 8}, {16, 4}, {8, 8}, {8, 4}, {4, 4}, {16, 2}, {8, 2}};
inline constexpr int kInkMargin = 8;  // pixels
inline constexpr double kMostKeptFraction = 0.7;
inline constexpr std::size_t kMostPieces = 12;

std::vector<Box> inkPieces(const RasterImage& image);

}  // namespace artc
