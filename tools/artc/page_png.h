#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace artc {

// An atlas page as it is written: straight (not premultiplied) RGBA, 8 bits a channel, row-major.
struct StraightPage {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;  // width * height * 4
};

// The page of premultiplied ARGB32 pixels (cairo's format, `stride` bytes a row) in straight RGBA.
StraightPage straightFromPremultiplied(const unsigned char* data, int width, int height, int stride);

// Gives every clear pixel (alpha 0) within `reach` pixels of a drawn one the colour of the drawn
// pixels beside it, its alpha staying 0. A renderer that filters straight colour (SDL's, with
// smooth scaling) blends an image's edge texels with the clear ones around them; with the edge's
// own colour there, the edge fades out in its colour instead of towards black. Drawn pixels and
// alpha are untouched, so nothing changes where pixels are not blended.
void bleedEdgeColour(StraightPage& page, int reach);

// Writes the page as a PNG, colour of clear pixels included. Returns an error text, empty when
// the file was written.
std::string writePng(const StraightPage& page, const std::string& path);

}  // namespace artc
