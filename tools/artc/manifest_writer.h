#pragma once

#include <optional>
#include <string>
#include <vector>

#include "atlas_packer.h"
#include "class_tree.h"

namespace artc {

// One image of the manifest: pixels on an atlas page (shared by images that look the same) and
// where it goes in its class.
struct ManifestImage {
    std::size_t slot = 0;       // index into the packed images
    int width = 0, height = 0;  // pixels
    Box local;
    Box ink;  // the drawn pixels without padding: what bounds and hit tests use
    std::vector<std::size_t> copies{};  // packed index of reduced copy 1, 2, ... (see reduced_images.h)
    std::vector<Box> pieces{};  // the parts holding drawn pixels, fractions of `local` (ink_pieces.h)
    std::optional<Box> solid{};  // its largest fully opaque part, a fraction of `local` (solid_part.h)
};

// Writes <outDir>/manifest.json: the atlas pages, the images and every class with its timeline
// and children. Throws ArtError when the file cannot be written.
//
//   {"format": "motorcycle-art", "version": 1, "scale": 2,
//    "pages":  [{"file": "page0.png", "width": W, "height": H}],
//    "images": [{"page": P, "x": X, "y": Y, "w": W, "h": H, "rect": [x, y, w, h], "ink": [x, y, w, h],
//                "levels": [{"page": P, "x": X, "y": Y, "w": W, "h": H}]}],
//    "classes": [{"name": N, "frames": F, "labels": [[frame, label]], "stops": [frame],
//                 "keyframeSlot": S, "bounds": [x, y, w, h],
//                 "layer": [child], "keyframes": [{"frame": F, "children": [child]}]}]}
//   child: {"image": id}
//        | {"instance": class, "name": n, "transform": [a, b, c, d, tx, ty], "alpha": a, "visible": v}
//        | {"text": name, "font": f, "weight": w, "size": s, "colour": "#rrggbb",
//           "align": "left" | "center" | "right", "transform": [...], "sample": text, "alpha", "visible"}
// Page pixels are integers; rects are class units; "name", "alpha" and "visible" are left out at
// their defaults ("", 1, true). keyframeSlot counts the layer's children below the keyframe content.
// "levels" lists an image's reduced copies, level k + 1 at index k: level k has 1 / 2^k of the
// image's pixels per unit in each direction and covers the same rect ("w" and "h" are its whole
// pixels, rounded up). "pieces", when present, lists the parts of the rect that hold drawn
// pixels as fractions of it ([x, y, w, h] in 0..1); only they need to be drawn. "solid", when
// present, is the largest part of the rect whose pixels are all opaque, also as fractions of it. `packed` holds every image placed on the pages, in layout order.
void writeManifest(const std::string& outDir, double scale, const std::vector<ClassTree>& classes,
                   const std::vector<ManifestImage>& images, const std::vector<const RasterImage*>& packed,
                   const AtlasLayout& layout);

// Bounds of each class over all its frames: its images and its instances' bounds (text fields are
// sized at run time and left out). Empty for a class that draws nothing.
std::vector<Box> classBounds(const std::vector<ClassTree>& classes, const std::vector<ManifestImage>& images);

}  // namespace artc
