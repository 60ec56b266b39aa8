#pragma once

#include <string>
#include <vector>

#include "platform/assets/atlas.h"
#include "platform/display/geometry.h"

namespace platform {

// What one more triangle costs a rasterizer, in pixels it could have filled instead: its setup,
// the partly covered blocks along its edges and, on software GL, its threads meeting over it.
// Measured with Chromium's SwiftShader: one screen drawn as 960 triangles instead of 2 costs as
// much as filling 110 pixels more per triangle; as 4000 thin ones, 45.
inline constexpr double kTrianglePixels = 64;

// What drawing needs of the art atlas: the page files and where each image sits on its page.
struct PageArt {
    struct Image {
        int page = 0;
        Rect source;  // on the page, pixels
        std::vector<Atlas::Level> levels;  // reduced copies, levels[k] is level k + 1
        std::vector<Rect> pieces;          // drawn parts, fractions of the rect; empty: whole
        Rect solid{};                      // its opaque part, fractions of the rect; empty: none

        // Whether the image drawn over `drawnPixels` target pixels costs less filled by its
        // pieces than whole: each piece beyond the first adds two triangles (kTrianglePixels),
        // which the clear parts left out must outweigh. Far and small, it is drawn whole.
        bool drawnByPieces(double drawnPixels) const;
    };
    std::vector<std::string> pagePaths;
    std::vector<Image> images;  // indexed by image id
    double scale = 2;           // page pixels per stage unit at full detail (level 0)

    static PageArt fromAtlas(const Atlas& atlas);
};

}  // namespace platform
