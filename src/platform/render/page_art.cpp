#include "platform/render/page_art.h"

namespace platform {

PageArt PageArt::fromAtlas(const Atlas& atlas) {
    PageArt art;
    art.scale = atlas.scale;
    art.pagePaths.reserve(atlas.pages.size());
    for (const Atlas::Page& page : atlas.pages) art.pagePaths.push_back(page.path);
    art.images.reserve(atlas.images.size());
    for (const Atlas::Image& image : atlas.images) art.images.push_back({image.page, image.source, image.levels, image.pieces, image.solid});
    return art;
}

}  // namespace platform
