#pragma once

#include <string>

#include "platform/display/display_object.h"

namespace platform {

enum class TextAlign { Left, Center, Right };

// Live text. The local origin is the anchor on the first line's baseline: the left end, the centre
// or the right end of the line, as `align` says. Lines are separated by '\n'.
class TextField : public DisplayObject {
public:
    struct Style {
        std::string font = "League Spartan";  // family name
        bool bold = false;
        double size = 20;                      // pixels at scale 1
        Rgb colour{255, 255, 255};
        TextAlign align = TextAlign::Left;
        double lineHeight = 1.15;              // multiple of size
    };

    TextField() { setTakesInput(false); }
    explicit TextField(Style style, std::string text = {}) : style_(std::move(style)), text_(std::move(text)) {
        setTakesInput(false);
    }

    const std::string& text() const { return text_; }
    void setText(std::string text) { text_ = std::move(text); }
    const Style& style() const { return style_; }
    void setStyle(Style style) { style_ = std::move(style); }
    void setColour(Rgb colour) { style_.colour = colour; }

    // Estimated from the font size and the character count so bounds work headless; the renderer
    // draws the real glyphs centred on the same anchor.
    Rect ownBounds() const override;
    void emitDrawItems(DrawListBuilder& out) const override;

private:
    Style style_;
    std::string text_;
};

// Sets the text of the parent's child text field of that name; false when there is none.
inline bool setChildText(const DisplayObject& parent, std::string_view name, std::string text) {
    const auto field = parent.child<TextField>(name);
    if (field) field->setText(std::move(text));
    return field != nullptr;
}

}  // namespace platform
