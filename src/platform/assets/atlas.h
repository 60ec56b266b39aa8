#pragma once

#include <string>
#include <vector>

#include "platform/display/geometry.h"

namespace platform {

// The compiled art's texture atlas: PNG pages and, per image id (ArtImage::imageId), where its
// pixels are and where it is drawn.
struct Atlas {
    struct Page {
        std::string path;  // PNG file
        int width = 0;     // pixels
        int height = 0;
    };
    struct Image {
        int page = 0;  // index into pages
        Rect source;   // on the page, pixels
        Rect local;    // destination in its clip's coordinates, stage units at scale 1
        Rect ink{};    // what it draws inside `local`, padding left out; empty: all of `local`
    };

    double scale = 2;  // page pixels per stage unit for art drawn at full detail
    std::vector<Page> pages;
    std::vector<Image> images;
};

}  // namespace platform
