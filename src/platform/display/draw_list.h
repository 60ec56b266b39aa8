#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/display/clip_geometry.h"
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
    // Stage-space half-planes the item is cut by (the clip bands of it and its ancestors); only
    // the first `clipCount` count.
    std::array<ClipPlane, kMaxClipPlanes> clips{};
    std::uint8_t clipCount = 0;

    std::span<const ClipPlane> clipPlanes() const { return {clips.data(), clipCount}; }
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
    // Adds the stage-space planes of `band`, given in the coordinates that `parentTransform` maps
    // to the stage. Bands nested deeper than the planes allow are left out (drawn uncut).
    void pushBand(const ClipBand& band, const Affine& parentTransform);

    DrawList* out_ = nullptr;
    Affine transform_;
    double alpha_ = 1;
    ColorTransform color_;
    // The planes in force for the object being visited: its own band's and its ancestors'.
    std::array<ClipPlane, kMaxClipPlanes> clips_{};
    std::uint8_t clipCount_ = 0;
};

}  // namespace platform
