/*
 * Copies the atlas into the form drawing reads, and weighs filling an image by pieces against
 * drawing it whole.
 */
#include "platform/render/page_art.h"

namespace platform {

bool PageArt::Image::drawnByPieces(double drawnPixels) const {
    if (pieces.size() < 2) return !pieces.empty();
    double share = 0;  // of the rect the pieces fill
    for (const Rect& piece : pieces) share += piece.width * piece.height;
    // Pixels saved against triangles added: three pieces filling 0.6 of the rect cost 2 * 2 * 64 =
    // 256, so they pay off above 640 drawn pixels.
    return (1 - share) * drawnPixels > 2.0 * static_cast<double>(pieces.size() - 1) * kTrianglePixels;
}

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
