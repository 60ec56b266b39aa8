#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/assets/atlas.h"
#include "platform/display/geometry.h"
#include "platform/display/text_field.h"

namespace platform {

// A child's place in its parent as DisplayObject properties (rotation in degrees, clockwise).
struct ChildPlacement {
    double x = 0, y = 0;
    double scaleX = 1, scaleY = 1;
    double rotation = 0;
};

// Splits an affine transform into rotation-then-scale: m == Affine::fromParts(result) whenever m
// has no skew. Skew cannot be represented by a DisplayObject and is dropped (the columns keep
// their lengths and the first column its direction). A mirror image keeps its rotation within
// +-90 degrees by going negative in scaleX (a horizontal flip is scaleX -1, not a half turn).
ChildPlacement decomposeTransform(const Affine& m);

// The compiled art in the form the clip library builds instances from: flat vectors, class
// references resolved to indices, nothing left to parse.
struct ArtManifest {
    struct Child {
        enum class Kind : std::uint8_t { Image, Instance, Text };
        Kind kind = Kind::Image;
        bool visible = true;
        int ref = 0;  // Image: atlas image id; Instance: class index; Text: index into `texts`
        double alpha = 1;
        std::string name;  // "" for images and unnamed instances
        ChildPlacement placement;
    };
    struct Text {
        TextField::Style style;
        std::string sample;
    };
    struct Range {
        std::uint32_t first = 0;  // index into `children`
        std::uint32_t count = 0;
    };
    struct Keyframe {
        int frame = 1;
        Range children;
    };
    struct Class {
        std::string name;
        int totalFrames = 1;
        std::vector<std::pair<int, std::string>> labels;  // sorted by frame
        std::vector<int> stops;                           // sorted
        std::size_t keyframeSlot = 0;                     // layer children below the keyframe content
        Range layer;
        std::uint32_t firstKeyframe = 0;  // index into `keyframes`
        std::uint32_t keyframeCount = 0;
        Rect bounds;  // over all frames, as the compiler measured them
    };

    Atlas atlas;
    std::vector<Class> classes;
    std::vector<Child> children;
    std::vector<Keyframe> keyframes;
    std::vector<Text> texts;
};

// Whether the atlas pages are on this machine when the manifest is read (the desktop's data folder)
// or come later, each fetched when first needed (a browser's package).
enum class PageFiles { Here, Later };

// Reads and checks <dir>/manifest.json (written by the art compiler) and, with PageFiles::Here, the
// presence of its atlas pages. A missing, unreadable or inconsistent manifest gives nullopt and a one-line message in
// `error` naming the file and what is wrong; nothing that can be in the file makes it crash.
std::optional<ArtManifest> readArtManifest(const std::string& dir, std::string& error, PageFiles pageFiles = PageFiles::Here);

}  // namespace platform
