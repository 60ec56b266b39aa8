/*
 * Turns the text of SVG attributes into numbers, transforms, colours and property strings, and
 * does the affine and box arithmetic. The numeric parsers share readNumber, which moves a position
 * through the text and leaves it to its caller to decide what may follow a number. parseTransform
 * folds a list of steps into one Affine with operator*, so the order of the list matters. No state
 * is kept between calls, and text that cannot be parsed leaves the parsers as
 * std::invalid_argument.
 */
#include "svg_values.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <stdexcept>
#include <utility>
#include <vector>

#include <tinyxml2.h>

namespace artc {

namespace {

// The comma counts like whitespace here, so "10,20" and "10 20" read alike; trim makes an
// exception for it.
bool isSeparator(char c) { return c == ' ' || c == ',' || c == '\t' || c == '\n' || c == '\r'; }

// Reads one number at `pos` (after skipping separators); nullopt at the end of the text or at a
// character that cannot start a number.
std::optional<double> readNumber(std::string_view text, std::size_t& pos) {
    while (pos < text.size() && isSeparator(text[pos])) ++pos;
    if (pos >= text.size()) return std::nullopt;
    double value = 0;
    const char* begin = text.data() + pos;
    // from_chars does not take a leading '+'.
    if (*begin == '+') ++begin;
    const auto [end, ec] = std::from_chars(begin, text.data() + text.size(), value);
    // On failure `pos` stays at the character that stopped the read, already past the separators.
    // parseTransform relies on this to tell the end of its arguments from a bad one.
    if (ec != std::errc{}) return std::nullopt;
    // from_chars stops at the first character that cannot continue the number, so "10-5" gives 10
    // and the next call gives -5, with no separator needed.
    pos = static_cast<std::size_t>(end - text.data());
    return value;
}

std::string lower(std::string_view text) {
    std::string out(text);
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // a plain char can hold for non-ASCII bytes.
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// Names must be lower case, since parseColour lowers its text before comparing. The array size
// must match the rows: too small does not compile, and too large adds entries with an empty name
// that would match empty text as black.
constexpr std::array<std::pair<std::string_view, std::uint32_t>, 32> kNamedColours = {{
    {"black", 0x000000},     {"white", 0xffffff},    {"red", 0xff0000},       {"lime", 0x00ff00},
    {"green", 0x008000},     {"blue", 0x0000ff},     {"yellow", 0xffff00},    {"cyan", 0x00ffff},
    {"aqua", 0x00ffff},      {"magenta", 0xff00ff},  {"fuchsia", 0xff00ff},   {"orange", 0xffa500},
    {"gold", 0xffd700},      {"grey", 0x808080},     {"gray", 0x808080},      {"silver", 0xc0c0c0},
    {"maroon", 0x800000},    {"navy", 0x000080},     {"olive", 0x808000},     {"purple", 0x800080},
    {"teal", 0x008080},      {"brown", 0xa52a2a},    {"pink", 0xffc0cb},      {"darkred", 0x8b0000},
    {"darkgreen", 0x006400}, {"darkblue", 0x00008b}, {"skyblue", 0x87ceeb},   {"tomato", 0xff6347},
    {"orangered", 0xff4500}, {"crimson", 0xdc143c},  {"lightgrey", 0xd3d3d3}, {"darkgrey", 0xa9a9a9},
}};

}  // namespace

// A positive angle turns the x axis towards the y axis: 90 degrees takes (1, 0) to (0, 1), up to
// rounding.
Affine Affine::rotate(double degrees) {
    const double r = degrees * M_PI / 180.0;
    const double cs = std::cos(r), sn = std::sin(r);
    return {cs, sn, -sn, cs, 0, 0};
}

// An empty box is skipped rather than merged, so a default Box can start a running union without
// pulling it to the origin. {0, 0, 10, 10} with {20, 5, 10, 10} gives {0, 0, 30, 15}.
Box Box::united(const Box& o) const {
    if (empty()) return o;
    if (o.empty()) return *this;
    const double l = std::min(x, o.x), t = std::min(y, o.y);
    return {l, t, std::max(x + width, o.x + o.width) - l, std::max(y + height, o.y + o.height) - t};
}

// Maps all four corners and takes their extremes, because a rotation or a negative scale can make
// any corner the leftmost or topmost. {0, 0, 10, 20} turned by 90 degrees becomes about {-20, 0,
// 20, 10}.
Box Box::mapped(const Affine& m) const {
    if (empty()) return {};
    const double xs[2] = {x, x + width}, ys[2] = {y, y + height};
    // The limits start inverted so that the first corner sets all four of them.
    double l = INFINITY, t = INFINITY, r = -INFINITY, b = -INFINITY;
    for (double px : xs)
        for (double py : ys) {
            const double qx = m.a * px + m.c * py + m.tx, qy = m.b * px + m.d * py + m.ty;
            l = std::min(l, qx);
            r = std::max(r, qx);
            t = std::min(t, qy);
            b = std::max(b, qy);
        }
    return {l, t, r - l, b - t};
}

// Strips whitespace but keeps commas, so the comma of "5," is left for parseNumber to reject. The
// result is a view into the caller's text and lives no longer than it.
std::string_view trim(std::string_view text) {
    while (!text.empty() && isSeparator(text.front()) && text.front() != ',') text.remove_prefix(1);
    while (!text.empty() && isSeparator(text.back()) && text.back() != ',') text.remove_suffix(1);
    return text;
}

Affine parseTransform(std::string_view text) {
    // Starts as the identity, which is also the result for blank text.
    Affine result;
    std::size_t pos = 0;
    while (true) {
        while (pos < text.size() && isSeparator(text[pos])) ++pos;
        if (pos >= text.size()) break;
        const std::size_t open = text.find('(', pos);
        if (open == std::string_view::npos) throw std::invalid_argument("bad transform '" + std::string(text) + "'");
        const std::string name(trim(text.substr(pos, open - pos)));
        const std::size_t close = text.find(')', open);
        if (close == std::string_view::npos)
            throw std::invalid_argument("unclosed transform '" + std::string(text) + "'");
        const std::string_view argsText = text.substr(open + 1, close - open - 1);
        std::vector<double> args;
        std::size_t argPos = 0;
        while (auto n = readNumber(argsText, argPos)) args.push_back(*n);
        while (argPos < argsText.size() && isSeparator(argsText[argPos])) ++argPos;
        // Anything left here stopped readNumber, such as the "p" in "translate(5px)".
        if (argPos != argsText.size())
            throw std::invalid_argument("bad number in transform '" + std::string(text) + "'");

        // Must run before a branch indexes `args`, as it is what guarantees the elements exist.
        const auto want = [&](std::size_t lo, std::size_t hi) {
            if (args.size() < lo || args.size() > hi)
                throw std::invalid_argument(name + "() takes " + std::to_string(lo) +
                                            (hi == lo ? "" : " or " + std::to_string(hi)) + " numbers in '" +
                                            std::string(text) + "'");
        };
        Affine step;
        if (name == "matrix") {
            want(6, 6);
            step = {args[0], args[1], args[2], args[3], args[4], args[5]};
        } else if (name == "translate") {
            want(1, 2);
            // A missing y means no vertical shift, while scale below repeats its x factor to stay
            // uniform.
            step = Affine::translate(args[0], args.size() > 1 ? args[1] : 0);
        } else if (name == "scale") {
            want(1, 2);
            step = Affine::scale(args[0], args.size() > 1 ? args[1] : args[0]);
        } else if (name == "rotate") {
            if (args.size() != 1 && args.size() != 3)
                throw std::invalid_argument("rotate() takes an angle, or an angle and a centre, in '" +
                                            std::string(text) + "'");
            step = Affine::rotate(args[0]);
            // Read from the right: move the centre to the origin, turn, move it back. With
            // rotate(90, 10, 0) the point (20, 0) goes to (10, 0), then (0, 10), then (10, 10).
            if (args.size() == 3)
                step = Affine::translate(args[1], args[2]) * step * Affine::translate(-args[1], -args[2]);
        } else if (name == "skewX") {
            want(1, 1);
            step = {1, 0, std::tan(args[0] * M_PI / 180.0), 1, 0, 0};
        } else if (name == "skewY") {
            want(1, 1);
            step = {1, std::tan(args[0] * M_PI / 180.0), 0, 1, 0, 0};
        } else {
            throw std::invalid_argument("unknown transform '" + name + "'");
        }
        // Multiplying on the right makes the last step in the text act first on a point:
        // "translate(10) scale(2)" takes x = 1 to 2 and then to 12.
        result = result * step;
        pos = close + 1;
    }
    return result;
}

double parseNumber(std::string_view text) {
    const std::string_view t = trim(text);
    std::size_t pos = 0;
    const auto n = readNumber(t, pos);
    // The whole trimmed text has to be used up, so "5px" fails here although parseLength accepts
    // it.
    if (!n || pos != t.size()) throw std::invalid_argument("bad number '" + std::string(text) + "'");
    return *n;
}

double parseLength(std::string_view text) {
    std::string_view t = trim(text);
    std::size_t pos = 0;
    const auto n = readNumber(t, pos);
    if (!n) throw std::invalid_argument("bad length '" + std::string(text) + "'");
    std::string_view rest = t.substr(pos);
    if (rest.starts_with("px")) rest.remove_prefix(2);
    // Only a separator may follow the number or its "px". "10px 20" gives 10 without reading the
    // rest, while "10em" and "50%" throw.
    if (!rest.empty() && !isSeparator(rest.front()))
        throw std::invalid_argument("unsupported unit in '" + std::string(text) + "' (use user units or px)");
    return *n;
}

std::uint32_t parseColour(std::string_view text) {
    const std::string t = lower(trim(text));
    const auto hexDigit = [&](char c) -> std::uint32_t {
        if (c >= '0' && c <= '9') return static_cast<std::uint32_t>(c - '0');
        if (c >= 'a' && c <= 'f') return static_cast<std::uint32_t>(c - 'a' + 10);
        throw std::invalid_argument("bad colour '" + std::string(text) + "'");
    };
    if (t.size() == 4 && t[0] == '#') {
        std::uint32_t rgb = 0;
        // Multiplying by 17 doubles a hex digit (0xa * 17 = 0xaa), so "#f80" gives 0xff8800.
        for (int i = 1; i <= 3; ++i) rgb = rgb << 8 | hexDigit(t[static_cast<std::size_t>(i)]) * 17;
        return rgb;
    }
    if (t.size() == 7 && t[0] == '#') {
        std::uint32_t rgb = 0;
        for (int i = 1; i <= 6; ++i) rgb = rgb << 4 | hexDigit(t[static_cast<std::size_t>(i)]);
        return rgb;
    }
    if (t.starts_with("rgb(") && t.ends_with(")")) {
        // The two tests above need at least five characters, so size - 5 cannot wrap around.
        const std::string_view inner = std::string_view(t).substr(4, t.size() - 5);
        std::uint32_t rgb = 0;
        std::size_t pos = 0;
        for (int i = 0; i < 3; ++i) {
            const auto n = readNumber(inner, pos);
            if (!n) throw std::invalid_argument("bad colour '" + std::string(text) + "'");
            double v = *n;
            // The sign has to be stepped over, or the next readNumber would stop on it. "rgb(50%,
            // 0, 300)" gives 127.5 rounded to 128, then 0, then 300 clamped to 255: 0x8000ff.
            if (pos < inner.size() && inner[pos] == '%') {
                v = v * 255.0 / 100.0;
                ++pos;
            }
            rgb = rgb << 8 | static_cast<std::uint32_t>(std::clamp(std::lround(v), 0L, 255L));
        }
        return rgb;
    }
    for (const auto& [name, rgb] : kNamedColours)
        if (name == t) return rgb;
    throw std::invalid_argument("unsupported colour '" + std::string(text) + "'");
}

std::optional<std::string> ownProperty(const tinyxml2::XMLElement& element, std::string_view name) {
    if (const char* style = element.Attribute("style")) {
        std::string_view rest = style;
        std::optional<std::string> found;
        while (!rest.empty()) {
            const std::size_t semi = rest.find(';');
            const std::string_view declaration = rest.substr(0, semi);
            rest = semi == std::string_view::npos ? std::string_view{} : rest.substr(semi + 1);
            const std::size_t colon = declaration.find(':');
            if (colon == std::string_view::npos) continue;
            // The scan goes on after a match, so the last of several declarations wins: "fill:red;
            // fill:blue" gives "blue". Pieces without a colon, such as the blank after a final
            // semicolon, were skipped above.
            if (trim(declaration.substr(0, colon)) == name) found = std::string(trim(declaration.substr(colon + 1)));
        }
        if (found) return found;
    }
    // The copy supplies the terminating null that Attribute needs and a string_view does not
    // promise.
    if (const char* value = element.Attribute(std::string(name).c_str())) return std::string(trim(value));
    return std::nullopt;
}

}  // namespace artc
