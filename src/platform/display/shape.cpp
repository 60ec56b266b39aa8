/*
 * Supplies bounds and draw items for filled shapes and art images.
 */
#include "platform/display/shape.h"

#include "platform/display/draw_list.h"

namespace platform {

Rect Shape::ownBounds() const {
    // Starts empty, which `united` ignores, so the origin never stretches the bounds.
    Rect r;
    for (const Filled& f : rects_) r = r.united(f.rect);
    return r;
}

void Shape::emitDrawItems(DrawListBuilder& out) const {
    for (const Filled& f : rects_) out.addRect(f.rect, f.colour);
}

void ArtImage::emitDrawItems(DrawListBuilder& out) const { out.addImage(imageId_, dest_); }

}  // namespace platform
