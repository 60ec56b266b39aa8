#pragma once

#include <string>
#include <vector>

namespace artc {

// One typeface the game's text fields use: the family name the art gives, bold or not, and the
// font file that draws it.
struct GlyphFace {
    std::string family;
    bool bold = false;
    std::string file;
};

struct GlyphOptions {
    std::string outDir;
    std::vector<GlyphFace> faces;
    int emPixels = 48;  // glyphs are rendered at this many pixels per em
    int spread = 6;     // pixels of distance the field covers on each side of an outline
};

// The faces of the game's fonts from Debian's font packages, the last being the fallback.
std::vector<GlyphFace> gameFaces();

// Renders every printable character the game's texts use (ASCII, Latin-1 and a few symbols) of
// every face as a signed distance field onto one 8-bit page, `glyphs.png`, and writes
// `glyphs.json`: per face its metrics, per character its rectangle on the page, the offset of
// that rectangle from the pen position on the baseline and the advance, all in page pixels.
// A distance field stays sharp at any drawn size, so one page serves every text size.
// Throws ArtError when a font file cannot be read or rendered.
void writeGlyphPages(const GlyphOptions& options);

}  // namespace artc
