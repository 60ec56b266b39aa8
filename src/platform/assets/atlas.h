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
    // A reduced copy of an image: level k has 1 / 2^k of the image's pixels per unit in each
    // direction and is drawn over the same `local` rect. Its source is exactly the image's source
    // size / 2^k (so possibly fractional); the copy's last row and column may reach past it, into
    // its clear padding.
    struct Level {
        int page = 0;
        Rect source;
    };
    struct Image {
        int page = 0;  // index into pages
        Rect source;   // on the page, pixels
        Rect local;    // destination in its clip's coordinates, stage units at scale 1
        Rect ink{};    // what it draws inside `local`, padding left out; empty: all of `local`
        std::vector<Level> levels{};  // levels[k] is level k + 1; may be empty
        // The parts of `local` that hold drawn pixels, as fractions of it (x, y, width, height in
        // 0..1): a renderer need fill only these. Empty: draw the whole rect.
        std::vector<Rect> pieces{};
        // The largest part of `local` whose pixels are all opaque, as fractions of it, at every
        // level once rounded inwards to the level's pixels. Empty: none worth knowing.
        Rect solid{};
    };

    double scale = 2;  // page pixels per stage unit for art drawn at full detail
    std::vector<Page> pages;
    std::vector<Image> images;
};

}  // namespace platform
