/*
 * Turns the finished class trees, the images and their atlas layout into manifest.json.
 * writeManifest builds the pages, images and classes as JSON in memory, taking each class's bounds
 * from classBounds and its children from appendChild, and writes the file only at the end. The
 * parts refer to each other by position: a child names an image by its index in `images`, and an
 * image names its page by its index in `pages`. Rasterizing and packing must therefore be over,
 * with every imageId set, before this runs.
 */
#include "manifest_writer.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>

#include <nlohmann/json.hpp>

#include "art_error.h"

namespace artc {

namespace {

using nlohmann::json;

// Readers know the six numbers only by position, so this order is part of the file format.
json transformJson(const Affine& m) { return json::array({m.a, m.b, m.c, m.d, m.tx, m.ty}); }

json boxJson(const Box& b) { return json::array({b.x, b.y, b.width, b.height}); }

// The switch has no default, so a compiler can warn when an alignment is added without a name. The
// return after it serves only a value outside the enum.
const char* alignName(TextAlign a) {
    switch (a) {
        case TextAlign::Left: return "left";
        case TextAlign::Center: return "center";
        case TextAlign::Right: return "right";
    }
    return "left";
}

// The buffer holds exactly '#', six digits and the closing zero. The mask drops anything above 24
// bits, which would need more digits; 0xff gives "#0000ff".
std::string hexColour(std::uint32_t rgb) {
    char text[8];
    std::snprintf(text, sizeof text, "#%06x", rgb & 0xffffffu);
    return text;
}

// Appends the child of `node`; a static run that drew nothing leaves no child.
void appendChild(const ClassNode& node, const std::vector<ClassTree>& classes, json& out) {
    if (const auto* run = std::get_if<StaticRun>(&node)) {
        if (run->imageId >= 0) out.push_back({{"image", run->imageId}});
    } else if (const auto* inst = std::get_if<InstanceNode>(&node)) {
        // The class is referred to by name, not by index. Name, alpha and visible are written only
        // when they differ from the defaults in InstanceNode, so a reader has to take a missing
        // alpha as 1 and a missing visible as true.
        json child = {{"instance", classes[inst->classIndex].name}, {"transform", transformJson(inst->transform)}};
        if (!inst->name.empty()) child["name"] = inst->name;
        if (inst->alpha != 1) child["alpha"] = inst->alpha;
        if (!inst->visible) child["visible"] = false;
        out.push_back(std::move(child));
    } else {
        const auto& text = std::get<TextNode>(node);
        json child = {{"text", text.name},
                      {"font", text.font},
                      {"weight", text.weight},
                      {"size", text.size},
                      {"colour", hexColour(text.colour)},
                      {"align", alignName(text.align)},
                      {"transform", transformJson(text.transform)},
                      {"sample", text.sample}};
        // Left out at their defaults, as for instances.
        if (text.alpha != 1) child["alpha"] = text.alpha;
        if (!text.visible) child["visible"] = false;
        out.push_back(std::move(child));
    }
}

void appendChildren(const std::vector<ClassNode>& nodes, const std::vector<ClassTree>& classes, json& out) {
    for (const ClassNode& node : nodes) appendChild(node, classes, out);
}

}  // namespace

// Finds the box of each class from the ink of its images and the boxes of the classes it places.
// It covers the persistent layer and all keyframes together, so one box holds for every frame.
// Text fields add nothing, while hidden or transparent instances count like others.
std::vector<Box> classBounds(const std::vector<ClassTree>& classes, const std::vector<ManifestImage>& images) {
    // Sized once and never resized, so the references that `of` returns stay valid while it
    // recurses.
    std::vector<Box> bounds(classes.size());
    std::vector<bool> done(classes.size(), false);
    // Classes form no cycles (checked before), so plain recursion ends.
    std::function<const Box&(std::size_t)> of = [&](std::size_t index) -> const Box& {
        // A class placed by several others is worked out once and then reused.
        if (done[index]) return bounds[index];
        Box box;
        const auto add = [&](const std::vector<ClassNode>& nodes) {
            for (const ClassNode& node : nodes) {
                if (const auto* run = std::get_if<StaticRun>(&node)) {
                    if (run->imageId >= 0) box = box.united(images[static_cast<std::size_t>(run->imageId)].ink);
                } else if (const auto* inst = std::get_if<InstanceNode>(&node)) {
                    // The inner box is in the placed class's units; the instance's transform
                    // brings it into this class's units before the union.
                    box = box.united(of(inst->classIndex).mapped(inst->transform));
                }
            }
        };
        add(classes[index].layer);
        for (const Keyframe& k : classes[index].keyframes) add(k.nodes);
        bounds[index] = box;
        done[index] = true;
        return bounds[index];
    };
    for (std::size_t i = 0; i < classes.size(); ++i) of(i);
    return bounds;
}

void writeManifest(const std::string& outDir, double scale, const std::vector<ClassTree>& classes,
                   const std::vector<ManifestImage>& images, const std::vector<const RasterImage*>& packed,
                   const AtlasLayout& layout) {
    // The position in this list is the page number that images and levels refer to, and it also
    // forms the file name: the first page is page0.png.
    json pages = json::array();
    for (std::size_t p = 0; p < layout.pages.size(); ++p)
        pages.push_back({{"file", "page" + std::to_string(p) + ".png"},
                         {"width", layout.pages[p].width},
                         {"height", layout.pages[p].height}});

    // One entry per image in the order of `images`, none skipped, because the children store
    // imageId as an index into this list.
    json imageList = json::array();
    for (const ManifestImage& image : images) {
        const PagePlacement& at = layout.placements[image.slot];
        json entry = {{"page", at.page},
                      {"x", at.x},
                      {"y", at.y},
                      {"w", image.width},
                      {"h", image.height},
                      {"rect", boxJson(image.local)},
                      {"ink", boxJson(image.ink)}};
        // Pieces, solid and levels are optional: the key is missing when there is nothing to tell.
        if (!image.pieces.empty()) {
            json pieces = json::array();
            for (const Box& piece : image.pieces) pieces.push_back(boxJson(piece));
            entry["pieces"] = std::move(pieces);
        }
        if (image.solid) entry["solid"] = boxJson(*image.solid);
        if (!image.copies.empty()) {
            json levels = json::array();
            // Each copy is an index into both `placements` and `packed`, which run in parallel:
            // the first gives its place, the second its size.
            for (const std::size_t copy : image.copies) {
                const PagePlacement& c = layout.placements[copy];
                levels.push_back({{"page", c.page}, {"x", c.x}, {"y", c.y}, {"w", packed[copy]->width}, {"h", packed[copy]->height}});
            }
            entry["levels"] = std::move(levels);
        }
        imageList.push_back(std::move(entry));
    }

    const std::vector<Box> bounds = classBounds(classes, images);
    json classList = json::array();
    for (std::size_t i = 0; i < classes.size(); ++i) {
        const ClassTree& tree = classes[i];
        json labels = json::array();
        for (const auto& [frame, label] : tree.labels) labels.push_back(json::array({frame, label}));
        json layer = json::array();
        // keyframeSlotNode counts nodes of the tree, but a run that drew nothing leaves no child,
        // so the slot is counted again in written children. For a layer of an empty run, a drawn
        // run and an instance with keyframeSlotNode 2, only one child stands before the instance,
        // and the slot is 1.
        std::size_t slot = 0;
        for (std::size_t n = 0; n < tree.layer.size(); ++n) {
            // Taken before the node is appended, so keyframe content goes below this node.
            if (n == tree.keyframeSlotNode) slot = layer.size();
            appendChild(tree.layer[n], classes, layer);
        }
        // The loop never meets an index at or past the end; the keyframes then go on top of the
        // whole layer.
        if (tree.keyframeSlotNode >= tree.layer.size()) slot = layer.size();
        json keyframes = json::array();
        for (const Keyframe& k : tree.keyframes) {
            json children = json::array();
            appendChildren(k.nodes, classes, children);
            keyframes.push_back({{"frame", k.frame}, {"children", std::move(children)}});
        }
        classList.push_back({{"name", tree.name},
                             {"frames", tree.totalFrames},
                             {"labels", std::move(labels)},
                             {"stops", tree.stops},
                             {"keyframeSlot", slot},
                             {"bounds", boxJson(bounds[i])},
                             {"layer", std::move(layer)},
                             {"keyframes", std::move(keyframes)}});
    }

    // This json type keeps its keys sorted, so the file lists them alphabetically, whatever the
    // order here.
    const json manifest = {{"format", "motorcycle-art"},
                           {"version", 1},
                           {"scale", scale},
                           {"pages", std::move(pages)},
                           {"images", std::move(imageList)},
                           {"classes", std::move(classList)}};

    // Written beside and renamed, so a reader never sees half a manifest.
    const std::string path = outDir + "/manifest.json";
    // It lies in the same directory so that the rename stays within one file system. Nothing here
    // creates outDir, which must exist already.
    const std::string temporary = path + ".tmp";
    {
        // The block closes the stream, and so flushes it, before the rename. If writing throws, an
        // earlier manifest.json is left as it was.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << manifest.dump() << '\n';
        if (!out) throw ArtError("cannot write " + temporary);
    }
    std::error_code ec;
    // The error_code form does not throw a filesystem_error, so a failure can be reported as an
    // ArtError with the path.
    std::filesystem::rename(temporary, path, ec);
    if (ec) throw ArtError("cannot write " + path + ": " + ec.message());
}

}  // namespace artc
