#pragma once

#include <string>
#include <vector>

#include "rasterizer.h"

namespace artc {

struct PagePlacement {
    int page = 0;
    int x = 0, y = 0;  // top-left of the image on its page, pixels
};

struct AtlasLayout {
    struct Page {
        int width = 0, height = 0;
    };
    std::vector<Page> pages;
    std::vector<PagePlacement> placements;  // one per packed image, in input order
};

// Skyline packing (bottom-left), tallest images first: every image keeps `gap` pixels to its neighbours and half
// that to the page edges. Pages are at most `pageSize` square and shrink to what they hold; an
// image too big for such a page gets a page of its own, just large enough.
AtlasLayout packAtlas(const std::vector<const RasterImage*>& images, int pageSize = 2048, int gap = 2);

// Writes page0.png, page1.png, ... into `outDir`. Throws ArtError when a file cannot be written.
// Every clear pixel beside a drawn one takes the colour of its drawn neighbours (bleedEdgeColour,
// kEdgeBleed pixels out): bilinear filtering reads 2 x 2 texels, all neighbours of each other, so
// every clear texel it blends with a drawn one has that colour, and an edge fades out in its own
// colour rather than towards black.
inline constexpr int kEdgeBleed = 1;  // pixels
void writeAtlasPages(const AtlasLayout& layout, const std::vector<const RasterImage*>& images,
                     const std::string& outDir);

}  // namespace artc
