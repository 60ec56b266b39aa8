#include "platform/display/draw_list.h"

#include "platform/display/display_object.h"

namespace platform {

void DrawListBuilder::build(const DisplayObject& root, DrawList& out) {
    out.items.clear();  // keeps capacity: a warm list allocates nothing
    out_ = &out;
    visit(root, Affine{}, 1.0, ColorTransform{});
    out_ = nullptr;
}

void DrawListBuilder::visit(const DisplayObject& object, const Affine& parentTransform, double parentAlpha,
                            const ColorTransform& parentColor) {
    if (!object.visible()) return;
    const double alpha = parentAlpha * object.alpha();
    if (alpha <= 0) return;
    const Affine transform = parentTransform * object.localTransform();
    const ColorEffect& effect = object.colorEffect();
    const ColorTransform color =
        effect.isIdentity() ? parentColor : ColorTransform::compose(parentColor, ColorTransform::fromEffect(effect));

    transform_ = transform;
    alpha_ = alpha;
    color_ = color;
    object.emitDrawItems(*this);
    for (const DisplayObject::Ptr& child : object.children()) visit(*child, transform, alpha, color);
}

DrawItem& DrawListBuilder::push(DrawItem::Kind kind) {
    DrawItem& item = out_->items.emplace_back();
    item.kind = kind;
    item.transform = transform_;
    item.alpha = alpha_;
    item.color = color_;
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
    item.text = &field;
}

}  // namespace platform
