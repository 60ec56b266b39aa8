#include "platform/display/text_field.h"

#include <algorithm>

#include "platform/display/draw_list.h"

namespace platform {

namespace {
// Average advance of a glyph as a fraction of the font size, for the headless bounds estimate.
constexpr double kAverageAdvance = 0.55;
constexpr double kAscent = 0.8;
constexpr double kDescent = 0.22;

// Characters of UTF-8 text (continuation bytes are not counted).
std::size_t glyphCount(std::string_view s) {
    return static_cast<std::size_t>(std::count_if(s.begin(), s.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}
}  // namespace

Rect TextField::ownBounds() const {
    if (text_.empty()) return {};
    std::size_t longest = 0, lines = 1, start = 0;
    for (std::size_t i = 0; i <= text_.size(); ++i) {
        if (i == text_.size() || text_[i] == '\n') {
            longest = std::max(longest, glyphCount(std::string_view(text_).substr(start, i - start)));
            if (i < text_.size()) ++lines;
            start = i + 1;
        }
    }
    const double w = static_cast<double>(longest) * style_.size * kAverageAdvance;
    const double h = style_.size * (kAscent + kDescent) + static_cast<double>(lines - 1) * style_.size * style_.lineHeight;
    double left = 0;
    if (style_.align == TextAlign::Center) left = -w / 2;
    if (style_.align == TextAlign::Right) left = -w;
    return {left, -style_.size * kAscent, w, h};
}

void TextField::emitDrawItems(DrawListBuilder& out) const {
    if (!text_.empty()) out.addText(*this);
}

}  // namespace platform
