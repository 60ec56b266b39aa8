#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/display/color.h"
#include "platform/display/geometry.h"

namespace platform {

class DisplayObject;
class TextField;

// One thing to draw, already flattened to stage space: the renderer needs nothing else.
struct DrawItem {
    enum class Kind : std::uint8_t { Image, Rect, Text };
    Kind kind = Kind::Image;
    Affine transform;        // item-local to stage coordinates
    double alpha = 1;        // 0..1, product of all ancestors' alpha
    ColorTransform color;    // per channel: mul * c + add (0..255 units)
    int imageId = -1;        // Image: index into the art atlas
    Rect rect;               // Image: destination in item-local units; Rect: the filled rect
    Rgb fill{};              // Rect: colour
    const TextField* text = nullptr;  // Text: the field (valid until the tree changes)
};

// A flat, painter-ordered list of what the stage shows. Rebuilt every frame into the same storage,
// so a warm builder allocates nothing.
struct DrawList {
    std::vector<DrawItem> items;
};

// Walks a display tree and fills a DrawList, skipping invisible and fully transparent subtrees.
class DrawListBuilder {
public:
    void build(const DisplayObject& root, DrawList& out);

    // Used by leaf objects in emitDrawItems: the current object's stage transform and colour.
    const Affine& transform() const { return transform_; }
    void addImage(int imageId, const Rect& dest);
    void addRect(const Rect& rect, Rgb fill);
    void addText(const TextField& field);

private:
    void visit(const DisplayObject& object, const Affine& parentTransform, double parentAlpha,
               const ColorTransform& parentColor);
    DrawItem& push(DrawItem::Kind kind);

    DrawList* out_ = nullptr;
    Affine transform_;
    double alpha_ = 1;
    ColorTransform color_;
};

}  // namespace platform
