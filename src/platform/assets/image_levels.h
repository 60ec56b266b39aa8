#pragma once

#include <algorithm>
#include <cstddef>
#include <span>

#include "platform/assets/atlas.h"
#include "platform/display/geometry.h"

namespace platform {

// Which reduced copy of an image a renderer reads (level 0: the image itself, level k: the copy
// with 1 / 2^k of its pixels per unit), shared by every backend.

// Sizes within this fraction of a level of the next still count as the next, so a piece drawn at
// exactly half size takes the half-size copy despite rounding.
inline constexpr double kImageLevelTolerance = 1e-3;
inline constexpr double kNoDrawnSize = 1e9;  // texels per pixel of an edge drawn at no length

// The level an image whose full-detail source is `source` (page pixels) and which has `levels`
// reduced copies is read from when drawn `drawnWidth` x `drawnHeight` target pixels (its edges'
// lengths): the smallest that keeps at least one texel per pixel along both edges, but not finer
// than `finest`. Levels the image lacks are never chosen.
std::size_t imageLevelFor(const Rect& source, std::size_t levels, double drawnWidth, double drawnHeight,
                          std::size_t finest = 0);

// The finest level a target needs: the one whose pages have at least one pixel per target pixel
// for art drawn at scale 1 (`atlasScale` page pixels per stage unit at full detail).
std::size_t finestImageLevel(double atlasScale, double pixelsPerUnit);

// Calls `visit(page)` for every page an image (its full-detail `page` and reduced copies
// `levels`) may be read from on a target whose finest level is `finest`: the levels imageLevelFor
// can pick there, its own page only when that includes level 0.
template <typename Visit>
void visitImagePages(int page, std::span<const Atlas::Level> levels, std::size_t finest, Visit&& visit) {
    finest = std::min(finest, levels.size());
    if (finest == 0) visit(page);
    for (std::size_t level = std::max<std::size_t>(finest, 1); level <= levels.size(); ++level) visit(levels[level - 1].page);
}

}  // namespace platform
