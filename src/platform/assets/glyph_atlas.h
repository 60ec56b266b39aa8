#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/display/geometry.h"
#include "platform/display/text_field.h"

namespace platform {

// The glyph page the art compiler renders from the game's fonts: one 8-bit page of signed
// distance fields (128 on an outline, more inside, less outside, `spread` pixels of distance
// covering half the range), and per face where each character sits on it. Lengths are page
// pixels at `emPixels` pixels per em.
struct GlyphAtlas {
    struct Glyph {
        Rect source;          // on the page; empty for blanks
        double left = 0;      // source's left edge from the pen
        double top = 0;       // source's top edge above the baseline
        double advance = 0;   // pen movement
    };
    struct Face {
        std::string family;
        bool bold = false;
        double ascent = 0, descent = 0;  // above and below the baseline, positive
        std::unordered_map<char32_t, Glyph> glyphs;
    };

    std::string pagePath;
    int width = 0, height = 0;
    double emPixels = 48;
    double spread = 6;
    std::vector<Face> faces;  // the last one is the fallback for unknown families

    // Reads `glyphs.json` in `dir`; nullopt with `error` set when it is missing or malformed.
    static std::optional<GlyphAtlas> load(const std::string& dir, std::string& error);

    // The face of a family (compared without case), bold or regular, falling back to the same
    // family's other weight and then to the last face. Null only when there are no faces.
    const Face* face(std::string_view family, bool bold) const;
};

// One glyph of laid-out text: where it goes in the text field's local units (the origin is the
// anchor on the first baseline, as TextField says) and where it is on the glyph page.
struct PlacedGlyph {
    Rect dest;
    Rect source;
};

// Lays out UTF-8 `text` (lines split at '\n') in `face` at `size` units per em, aligned to the
// anchor, appending to `out`. A character the face lacks is taken from the fallback face, then
// drawn as '?'; bytes that are not UTF-8 count as one such character each.
void layoutText(const GlyphAtlas& atlas, const GlyphAtlas::Face& face, std::string_view text, double size,
                TextAlign align, double lineHeight, std::vector<PlacedGlyph>& out);

}  // namespace platform
