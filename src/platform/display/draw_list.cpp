/*
 * Flattens a display tree into draw items that each carry their full transform, alpha, colour and
 * clip planes. visit walks depth first and sets the builder's current state before an object
 * emits; the add methods copy that state through push, so they work only while build runs. An
 * object's own items come before those of its children.
 */
#include "platform/display/draw_list.h"

#include "platform/display/display_object.h"

namespace platform {

void DrawListBuilder::build(const DisplayObject& root, DrawList& out) {
    out.items.clear();  // keeps capacity: a warm list allocates nothing
    out_ = &out;
    clipCount_ = 0;
    visit(root, Affine{}, 1.0, ColorTransform{});
    out_ = nullptr;
}

void DrawListBuilder::visit(const DisplayObject& object, const Affine& parentTransform, double parentAlpha,
                            const ColorTransform& parentColor) {
    if (!object.visible()) return;
    const double alpha = parentAlpha * object.alpha();
    if (alpha <= 0) return;
    const ClipBand& band = object.clipBand();
    if (band.empty()) return;
    // The clip planes act as a stack: restoring this count on the way out drops the planes of this
    // object's band, so siblings are not cut by them.
    const std::uint8_t outerClips = clipCount_;
    if (!band.open()) pushBand(band, parentTransform);
    const Affine transform = parentTransform * object.localTransform();
    const ColorEffect& effect = object.colorEffect();
    // The parent's effect applies last: a child offset of 100 under a parent multiplier of 0.5
    // adds 50.
    const ColorTransform color =
        effect.isIdentity() ? parentColor : ColorTransform::compose(parentColor, ColorTransform::fromEffect(effect));

    transform_ = transform;
    alpha_ = alpha;
    color_ = color;
    object.emitDrawItems(*this);
    for (const DisplayObject::Ptr& child : object.children()) visit(*child, transform, alpha, color);
    clipCount_ = outerClips;
}

void DrawListBuilder::pushBand(const ClipBand& band, const Affine& parentTransform) {
    // y in the parent's coordinates as a function of the stage point: the second row of the
    // stage-to-parent transform.
    const Affine toParent = parentTransform.inverted();
    // With a parent moved down by 100 and otherwise unchanged, stage y maps to y - 100, so a band
    // top of 20 gives the plane (0, 1, -120), which keeps stage y from 120 down.
    const double ya = toParent.b, yb = toParent.d, yc = toParent.ty;
    const auto add = [&](const ClipPlane& plane) {
        if (clipCount_ < kMaxClipPlanes) clips_[clipCount_++] = plane;
    };
    if (band.top != -ClipBand::kOpen) add({ya, yb, yc - band.top});        // y >= top
    if (band.bottom != ClipBand::kOpen) add({-ya, -yb, band.bottom - yc});  // y <= bottom
}

DrawItem& DrawListBuilder::push(DrawItem::Kind kind) {
    // This reference holds only until the next item is appended, as the vector may then
    // reallocate.
    DrawItem& item = out_->items.emplace_back();
    item.kind = kind;
    item.transform = transform_;
    item.alpha = alpha_;
    item.color = color_;
    item.clips = clips_;
    item.clipCount = clipCount_;
    return item;
}

void DrawListBuilder::addImage(int imageId, const Rect& dest) {
    DrawItem& item = push(DrawItem::Kind::Image);
    item.imageId = imageId;
    item.rect = dest;
}

void DrawListBuilder::addRect(const Rect& rect, Rgb fill) {
    DrawItem& item = push(DrawItem::Kind::Rect);
    item.rect = rect;
    item.fill = fill;
}

void DrawListBuilder::addText(const TextField& field) {
    DrawItem& item = push(DrawItem::Kind::Text);
    // Stores a pointer, so the field must stay alive for as long as the item is read.
    item.text = &field;
}

}  // namespace platform
