#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tinyxml2 {
class XMLElement;
}

namespace artc {

// 2D affine transform mapping (x, y) to (a x + c y + tx, b x + d y + ty), as SVG's matrix(a b c d e f).
struct Affine {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static Affine translate(double x, double y) { return {1, 0, 0, 1, x, y}; }
    static Affine scale(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }
    static Affine rotate(double degrees);

    // (this * o)(p) = this(o(p)): o is applied first.
    Affine operator*(const Affine& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    bool isIdentity() const { return a == 1 && b == 0 && c == 0 && d == 1 && tx == 0 && ty == 0; }
};

// An axis-aligned box in class units; empty when width or height is not positive.
struct Box {
    double x = 0, y = 0, width = 0, height = 0;

    bool empty() const { return width <= 0 || height <= 0; }
    Box united(const Box& o) const;
    Box mapped(const Affine& m) const;  // bounding box of the transformed box
};

// SVG attribute values. Every parser throws std::invalid_argument with a short description of
// what is wrong; callers add the file and element.

// A transform list: matrix, translate, scale, rotate (with an optional centre), skewX, skewY.
Affine parseTransform(std::string_view text);
// A plain number.
double parseNumber(std::string_view text);
// A length in user units: a number with no unit or "px". The first of a list ("10 20") is used,
// as SVG does for the x and y of text.
double parseLength(std::string_view text);
// An opaque colour as 0xRRGGBB: #rgb, #rrggbb, rgb(r, g, b) or a CSS colour name.
std::uint32_t parseColour(std::string_view text);

// A presentation property of the element itself: its `style` declaration wins over the attribute
// of the same name, as in CSS. Empty when neither is given.
std::optional<std::string> ownProperty(const tinyxml2::XMLElement& element, std::string_view name);

std::string_view trim(std::string_view text);

}  // namespace artc
