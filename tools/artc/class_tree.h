#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "svg_values.h"

namespace tinyxml2 {
class XMLElement;
}

namespace artc {

struct SvgFile;

// A static element with the plain groups it sits in, outermost first (the class group, then any
// frame group and nested <g>s). The rasterizer rebuilds those groups around it so inherited
// presentation attributes and transforms still apply.
struct StaticPiece {
    const tinyxml2::XMLElement* element = nullptr;
    std::vector<const tinyxml2::XMLElement*> ancestors;
};

// Consecutive static elements: rasterized together into one image.
struct StaticRun {
    std::vector<StaticPiece> pieces;
    int imageId = -1;  // set once rasterized; -1 when the run drew nothing
};

// An instance of another class (named by data-name, or unnamed).
struct InstanceNode {
    std::size_t classIndex = 0;
    std::string name;
    Affine transform;  // class units of the instance to class units of the parent
    double alpha = 1;
    bool visible = true;
};

enum class TextAlign { Left, Center, Right };

// A text field the game fills; its origin is the anchor on the baseline.
struct TextNode {
    std::string name;
    std::string font;
    int weight = 400;  // CSS weight: 400 regular, 700 bold, 900 black
    double size = 16;  // class units
    std::uint32_t colour = 0x000000;
    TextAlign align = TextAlign::Left;
    Affine transform;
    double alpha = 1;
    bool visible = true;
    std::string sample;
};

using ClassNode = std::variant<StaticRun, InstanceNode, TextNode>;

struct Keyframe {
    int frame = 1;
    std::vector<ClassNode> nodes;  // bottom to top
};

// One clip class as the compiler sees it, before rasterizing.
struct ClassTree {
    std::string name;
    const SvgFile* file = nullptr;
    const tinyxml2::XMLElement* element = nullptr;
    int totalFrames = 1;
    double rasterScale = 0;                           // pixels per unit from data-scale; 0 = the build's
    std::vector<std::pair<int, std::string>> labels;  // sorted by frame
    std::vector<int> stops;                           // sorted
    std::vector<ClassNode> layer;                     // the persistent layer, bottom to top
    std::size_t keyframeSlotNode = 0;                 // index in `layer` where keyframe content sits
    std::vector<Keyframe> keyframes;                  // sorted by frame
};

}  // namespace artc
