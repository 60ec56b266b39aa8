#pragma once

#include <vector>

#include "class_tree.h"
#include "svg_library.h"

namespace artc {

// Turns the SVG of one class into its tree: the persistent layer and the keyframes, each a list of
// static runs, instances and text fields in document order. Throws ArtError (naming file, line
// and element) on a reference to an unknown class or id, a bad frame number, a duplicate frame or
// label, or an attribute value it cannot read.
class ClassBuilder {
public:
    explicit ClassBuilder(const SvgLibrary& library) : library_(library) {}

    ClassTree build(const ClassSource& source) const;

private:
    using Ancestors = std::vector<const tinyxml2::XMLElement*>;

    // A frame group's keyframe; its label and stop go into `tree`.
    Keyframe keyframe(const SvgFile& file, const tinyxml2::XMLElement& root, const tinyxml2::XMLElement& group,
                      ClassTree& tree) const;
    void collect(const SvgFile& file, const tinyxml2::XMLElement& element, const Ancestors& ancestors, StaticRun& run,
                 std::vector<ClassNode>& nodes) const;
    bool containsDynamic(const SvgFile& file, const tinyxml2::XMLElement& group) const;
    void checkStaticReferences(const SvgFile& file, const tinyxml2::XMLElement& element) const;
    InstanceNode instance(const SvgFile& file, const tinyxml2::XMLElement& use, std::size_t classIndex,
                          const Ancestors& ancestors) const;
    TextNode textField(const SvgFile& file, const tinyxml2::XMLElement& text, const Ancestors& ancestors) const;

    const SvgLibrary& library_;
};

// Throws ArtError when a class contains itself through its instances (directly or not).
void checkForCycles(const std::vector<ClassTree>& classes);

}  // namespace artc
