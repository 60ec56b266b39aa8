#pragma once

#include <string>
#include <vector>

#include "platform/assets/atlas.h"
#include "platform/display/geometry.h"

namespace platform {

// What drawing needs of the art atlas: the page files and where each image sits on its page.
struct PageArt {
    struct Image {
        int page = 0;
        Rect source;  // on the page, pixels
        std::vector<Atlas::Level> levels;  // reduced copies, levels[k] is level k + 1
        std::vector<Rect> pieces;          // drawn parts, fractions of the rect; empty: whole
        Rect solid{};                      // its opaque part, fractions of the rect; empty: none
    };
    std::vector<std::string> pagePaths;
    std::vector<Image> images;  // indexed by image id
    double scale = 2;           // page pixels per stage unit at full detail (level 0)

    static PageArt fromAtlas(const Atlas& atlas);
};

}  // namespace platform
