/*
 * Turns the drawing core's frame geometry into vertices and draw calls for the browser, without
 * calling WebGL. glBatchesOf groups consecutive runs into batches, and appendGlVertices writes one
 * run's vertices with its item's colour. Both need the draw list that the frame was built from.
 */
#include "platform/web/gl_vertices.h"

#include <algorithm>

#include "platform/display/text_field.h"

namespace platform {

namespace {

float unit(double v) { return static_cast<float>(std::clamp(v, 0.0, 1.0)); }

}  // namespace

void appendGlVertices(const FrameGeometry& frame, const FrameRun& run, const DrawItem& item, std::vector<GlVertex>& vertices,
                      std::vector<std::uint32_t>& indices) {
    const ColorTransform& c = item.color;
    float mul[4] = {0, 0, 0, unit(item.alpha)};
    float add[3] = {0, 0, 0};
    GlVertex::Shade shade = GlVertex::Shade::Rect;
    // Works in 0..255 units and ends in 0..1: mul 0.5, channel 200 and add 55 give 155 / 255,
    // about 0.61.
    const auto finalColour = [&](Rgb own) {
        const std::uint8_t channels[3] = {own.r, own.g, own.b};
        for (int i = 0; i < 3; ++i) mul[i] = unit((c.mul[i] * channels[i] + c.add[i]) / 255);
    };
    switch (run.texture.kind) {
        case TextureRef::Kind::Page:
            shade = GlVertex::Shade::Image;
            // Left unclamped, because the shader clamps only after multiplying and adding.
            for (int i = 0; i < 3; ++i) {
                mul[i] = static_cast<float>(c.mul[i]);
                add[i] = static_cast<float>(c.add[i] / 255);
            }
            break;
        case TextureRef::Kind::None: finalColour(item.fill); break;
        case TextureRef::Kind::Text:
            shade = GlVertex::Shade::Text;
            if (item.text) finalColour(item.text->style().colour);
            break;
    }
    const auto base = static_cast<std::uint32_t>(vertices.size());
    for (std::uint32_t k = run.firstVertex; k < run.firstVertex + run.vertexCount; ++k) {
        const FrameVertex& f = frame.vertices[k];
        vertices.push_back({f.x, f.y, f.u, f.v, {mul[0], mul[1], mul[2], mul[3]}, {add[0], add[1], add[2]}, static_cast<float>(shade)});
    }
    // Makes the index relative to the run, then to the output: 42 with firstVertex 40 and base 8
    // becomes 10.
    for (std::uint32_t k = run.firstIndex; k < run.firstIndex + run.indexCount; ++k)
        indices.push_back(frame.indices[k] - run.firstVertex + base);
}

bool drawnAsItIs(const DrawItem& item) {
    return item.kind == DrawItem::Kind::Image && item.alpha >= 1 && item.color.isIdentity();
}

void glBatchesOf(const FrameGeometry& frame, const DrawList& list, std::vector<GlBatch>& out) {
    out.clear();
    for (std::size_t k = 0; k < frame.runs.size(); ++k) {
        const FrameRun& run = frame.runs[k];
        const TextureRef& texture = run.texture;
        const bool text = texture.kind == TextureRef::Kind::Text;
        const int page = texture.kind == TextureRef::Kind::Page ? texture.index : -1;
        const bool plain = page >= 0 && run.item < list.items.size() && drawnAsItIs(list.items[run.item]);
        // Only the last batch can be joined, which keeps painter's order. A rect, an image of page
        // 2, a rect and an image of page 3 give two batches: the first three runs, then the last.
        const bool joins = !out.empty() && out.back().text == text && (page < 0 || out.back().page < 0 || out.back().page == page);
        if (!joins) out.push_back({k, 0, text, page, plain});
        if (page >= 0) out.back().page = page;
        // One rect or tinted image makes the whole batch not plain, since the plain program
        // ignores colours.
        out.back().plain = out.back().plain && plain;
        ++out.back().runCount;
    }
}

}  // namespace platform
