#pragma once

#include <cstdint>
#include <vector>

#include "platform/display/draw_list.h"
#include "platform/render/draw_core.h"

namespace platform {

// The browser's vertex: the drawing core's position and texture coordinates with the item's
// colour as the shader applies it (kept free of WebGL, so the native suite checks it too).
struct GlVertex {
    // Kind of a vertex, read by the fragment shader.
    enum class Shade { Image = 0, Rect = 1, Text = 2 };
    float x, y;    // target pixels
    float u, v;    // texture coordinates, 0..1
    float mul[4];  // rgb multiplier, alpha
    float add[3];  // rgb offset, 0..1 units
    float shade;   // Shade
};

// Appends a run of the frame with the colour of `item` (the run's item): images keep their
// ColorTransform for the shader (mul * texel + add, clamped), rects and text are drawn in their
// final colour. Indices are rebased onto `vertices`.
void appendGlVertices(const FrameGeometry& frame, const FrameRun& run, const DrawItem& item, std::vector<GlVertex>& vertices,
                      std::vector<std::uint32_t>& indices);

// One draw call of the browser: the runs [firstRun, firstRun + runCount) of a frame, all text
// (drawn with the glyphs' program) or all images and rects (the other program), the images all
// from one atlas page (rects read a page but do not show it).
struct GlBatch {
    std::size_t firstRun = 0, runCount = 0;
    bool text = false;
    int page = -1;  // of its images; -1: none
    // Only images shown as they are (full alpha, no colour change): their pixels are the page's
    // texels, which a program that only samples draws the same, at less cost per pixel.
    bool plain = false;
};

// Whether an item's image is shown exactly as its page holds it: full alpha, identity colour.
bool drawnAsItIs(const DrawItem& item);

// The frame's draw calls, in painter's order, into `out` (cleared first); `list` is the frame's
// draw list, whose items the runs index.
void glBatchesOf(const FrameGeometry& frame, const DrawList& list, std::vector<GlBatch>& out);

}  // namespace platform
