#pragma once

#include <vector>

#include "platform/display/display_object.h"

namespace platform {

// Filled rectangles without outline, in local coordinates, drawn in the order they were added.
class Shape : public DisplayObject {
public:
    Shape() { setTakesInput(false); }
    void clear() { rects_.clear(); }
    void fillRect(const Rect& rect, Rgb colour) { rects_.push_back({rect, colour}); }

    Rect ownBounds() const override;
    void emitDrawItems(DrawListBuilder& out) const override;

private:
    struct Filled {
        Rect rect;
        Rgb colour;
    };
    std::vector<Filled> rects_;
};

// A piece of compiled art: one image of the art atlas drawn into a local rectangle. Its bounds
// are the drawn pixels (`ink`), without the image's transparent padding.
class ArtImage : public DisplayObject {
public:
    ArtImage(int imageId, const Rect& dest) : ArtImage(imageId, dest, dest) {}
    ArtImage(int imageId, const Rect& dest, const Rect& ink) : imageId_(imageId), dest_(dest), ink_(ink.empty() ? dest : ink) {
        setTakesInput(false);
    }
    int imageId() const { return imageId_; }
    Rect ownBounds() const override { return ink_; }
    void emitDrawItems(DrawListBuilder& out) const override;

private:
    int imageId_;
    Rect dest_;
    Rect ink_;
};

}  // namespace platform
