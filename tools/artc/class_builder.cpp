/*
 * Turns the SVG element of a class into a tree of static runs, instances of other classes and text
 * fields. build sends ordinary children through collect into the persistent layer and frame groups
 * through keyframe, which uses collect for its own contents. collect gathers neighbouring static
 * elements in a run and closes it before a dynamic node, so node order follows document order.
 * Dynamic nodes get their final placement here, while static pieces carry their ancestor chain
 * along. checkForCycles runs on the finished trees, because instances refer to classes by index.
 */
#include "class_builder.h"

#include <algorithm>
#include <charconv>
#include <functional>
#include <optional>
#include <stdexcept>

#include "art_error.h"

namespace artc {

namespace {

using tinyxml2::XMLElement;

bool isFrameGroup(const XMLElement& element) { return element.Attribute("data-frame") != nullptr; }

bool isIgnored(std::string_view tag) { return tag == "title" || tag == "desc" || tag == "metadata"; }

// Groups whose children the builder looks into; everything else is drawn as a whole.
bool isPlainGroup(std::string_view tag) { return tag == "g" || tag == "a"; }

// The attribute must be present; build tests for it before either use.
int parseFrameNumber(const SvgFile& file, const XMLElement& element, const char* attribute) {
    const std::string_view text = trim(element.Attribute(attribute));
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character that does not fit, so the end check rejects "3a" and
    // "1.5". Empty text and overflow come back in ec.
    if (ec != std::errc{} || end != text.data() + text.size() || value < 1)
        throw errorAt(file.name, element,
                      std::string(attribute) + " must be a whole number from 1, not '" + std::string(text) + "'");
    return value;
}

// Runs `parse` and turns its std::invalid_argument into an ArtError at the element.
template <class Fn>
auto readAt(const SvgFile& file, const XMLElement& element, Fn parse) {
    try {
        return parse();
    } catch (const std::invalid_argument& e) {
        throw errorAt(file.name, element, e.what());
    }
}

// A property given on the element or inherited from the nearest ancestor that has it.
std::optional<std::string> inheritedProperty(const XMLElement& element, const std::vector<const XMLElement*>& ancestors,
                                             std::string_view name) {
    if (auto own = ownProperty(element, name)) return own;
    // Ancestors are listed from the outermost in, so the reverse walk meets the nearest one first.
    for (auto it = ancestors.rbegin(); it != ancestors.rend(); ++it)
        if (auto value = ownProperty(**it, name)) return value;
    return std::nullopt;
}

Affine ownTransform(const SvgFile& file, const XMLElement& element) {
    const char* text = element.Attribute("transform");
    if (!text) return {};
    return readAt(file, element, [&] { return parseTransform(text); });
}

double ownOpacity(const SvgFile& file, const XMLElement& element) {
    const auto text = ownProperty(element, "opacity");
    if (!text) return 1;
    // Out-of-range values are clamped rather than refused: 1.5 counts as 1 and -1 as 0.
    return std::clamp(readAt(file, element, [&] { return parseNumber(*text); }), 0.0, 1.0);
}

double ownLength(const SvgFile& file, const XMLElement& element, const char* attribute) {
    const char* text = element.Attribute(attribute);
    if (!text) return 0;
    return readAt(file, element, [&] { return parseLength(text); });
}

// Transform, alpha and visibility an element gets from the groups around it and its own attributes.
struct Placement {
    Affine transform;
    double alpha = 1;
    bool visible = true;
};

Placement placementOf(const SvgFile& file, const XMLElement& element, const std::vector<const XMLElement*>& ancestors) {
    Placement p;
    // Visibility is inherited and the innermost value wins, so a visible element inside a hidden
    // group still shows. It is therefore judged after the whole chain, whereas display="none" at
    // one level hides everything inside it.
    std::optional<std::string> visibility;
    const auto apply = [&](const XMLElement& e) {
        // Applied from the outermost ancestor in, so the multiplication order matters: each inner
        // transform works within the one around it. Opacities multiply, so 0.5 inside 0.5 gives
        // 0.25.
        p.transform = p.transform * ownTransform(file, e);
        p.alpha *= ownOpacity(file, e);
        if (ownProperty(e, "display") == "none") p.visible = false;
        if (auto v = ownProperty(e, "visibility")) visibility = v;
    };
    for (const XMLElement* ancestor : ancestors) apply(*ancestor);
    apply(element);
    if (visibility == "hidden" || visibility == "collapse") p.visible = false;
    // x and y of <use> and <text> move the element inside its own transform.
    p.transform = p.transform * Affine::translate(ownLength(file, element, "x"), ownLength(file, element, "y"));
    return p;
}

// Descends into child elements such as <tspan>, joining their text in document order; comments add
// nothing.
void appendText(const tinyxml2::XMLNode& node, std::string& out) {
    for (const tinyxml2::XMLNode* child = node.FirstChild(); child; child = child->NextSibling()) {
        if (const tinyxml2::XMLText* text = child->ToText())
            out += text->Value();
        else if (child->ToElement())
            appendText(*child, out);
    }
}

// SVG's default white space handling: runs of white space become one space, ends trimmed.
std::string collapseWhiteSpace(const std::string& text) {
    std::string out;
    bool pendingSpace = false;
    for (char c : text) {
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
            // Leading space is dropped because out is still empty, and trailing space because no
            // later character writes it. "  a  b " becomes "a b".
            pendingSpace = !out.empty();
            continue;
        }
        if (pendingSpace) out += ' ';
        pendingSpace = false;
        out += c;
    }
    return out;
}

// The relative keywords bolder and lighter map to fixed weights, without regard to the inherited
// one. Other text must be a number, and a fraction is cut off: 450.7 gives 450. Faults are thrown
// as std::invalid_argument, which readAt turns into an error at the element.
int parseWeight(std::string_view text) {
    if (text == "normal" || text == "regular") return 400;
    if (text == "bold") return 700;
    if (text == "black" || text == "heavy") return 900;
    if (text == "bolder") return 700;
    if (text == "lighter") return 300;
    const double weight = parseNumber(text);
    if (weight < 1 || weight > 1000) throw std::invalid_argument("bad font-weight '" + std::string(text) + "'");
    return static_cast<int>(weight);
}

// Takes the first entry of a font-family list and strips a matching pair of quotes: 'Open Sans',
// serif gives Open Sans. Without a comma the whole list is the entry. The result can be empty,
// which textField handles.
std::string firstFamily(std::string_view list) {
    std::string_view first = list.substr(0, list.find(','));
    first = trim(first);
    // The size check keeps a lone quote from counting as both the opening and the closing one.
    if (first.size() >= 2 && (first.front() == '\'' || first.front() == '"') && first.back() == first.front())
        first = first.substr(1, first.size() - 2);
    return std::string(first);
}

}  // namespace

// source.file and source.element must not be null. The tree and its static pieces keep pointers
// into the parsed document, so the file has to outlive the result.
ClassTree ClassBuilder::build(const ClassSource& source) const {
    const SvgFile& file = *source.file;
    const XMLElement& root = *source.element;
    ClassTree tree;
    tree.name = source.name;
    tree.file = &file;
    tree.element = &root;

    // The class element is itself the first ancestor, so its own transform, opacity and inherited
    // properties reach the content.
    const Ancestors rootChain{&root};
    StaticRun run;
    const auto flush = [](StaticRun& r, std::vector<ClassNode>& nodes) {
        if (!r.pieces.empty()) nodes.emplace_back(std::move(r));
        // A moved-from run has no guaranteed content, so it is replaced by a fresh one before more
        // pieces arrive.
        r = StaticRun{};
    };

    bool seenFrames = false;
    bool warnedInterleaved = false;
    std::size_t layerAtLastFrame = 0;
    for (const XMLElement* child = root.FirstChildElement(); child; child = child->NextSiblingElement()) {
        if (!isFrameGroup(*child)) {
            collect(file, *child, rootChain, run, tree.layer);
            continue;
        }
        if (tagName(*child) != "g") throw errorAt(file.name, *child, "data-frame belongs on a <g>");
        // Closing the run first puts the art before this group into the layer, so the sizes read
        // below count it.
        flush(run, tree.layer);
        if (!seenFrames) {
            // The slot is the layer index at which frame content belongs. With a background, two
            // frame groups and an overlay, the layer holds the background at 0, the slot is 1, and
            // the overlay becomes node 1, above the frames.
            tree.keyframeSlotNode = tree.layer.size();
            seenFrames = true;
        } else if (tree.layer.size() != layerAtLastFrame && !warnedInterleaved) {
            warn(warningAt(file.name, *child,
                           "persistent content between frame groups is drawn above every frame's content"));
            warnedInterleaved = true;
        }
        // A larger layer at the next frame group shows that persistent nodes came between the two
        // groups.
        layerAtLastFrame = tree.layer.size();

        tree.keyframes.push_back(keyframe(file, root, *child, tree));
    }
    flush(run, tree.layer);
    // Without frame groups the slot lies after the last persistent node.
    if (!seenFrames) tree.keyframeSlotNode = tree.layer.size();

    // Frame groups may stand in any order in the document. The sort makes back() the highest
    // keyframe, which the length check below relies on; labels and stops end up in frame order as
    // well.
    std::sort(tree.keyframes.begin(), tree.keyframes.end(),
              [](const Keyframe& a, const Keyframe& b) { return a.frame < b.frame; });
    std::sort(tree.labels.begin(), tree.labels.end());
    std::sort(tree.stops.begin(), tree.stops.end());

    // A class without keyframes has one frame. With keyframes 1 and 10 the length is 10;
    // data-frames can extend it to 15, but 8 is an error.
    const int lastKeyframe = tree.keyframes.empty() ? 1 : tree.keyframes.back().frame;
    tree.totalFrames = lastKeyframe;
    if (root.Attribute("data-frames")) {
        tree.totalFrames = parseFrameNumber(file, root, "data-frames");
        if (tree.totalFrames < lastKeyframe)
            throw errorAt(file.name, root,
                          "data-frames " + std::to_string(tree.totalFrames) + " is below keyframe " +
                              std::to_string(lastKeyframe));
    }
    // data-scale lowers (or raises) the detail of a class's images, e.g. for big art that is only
    // ever shown small; placement in class units is unaffected.
    if (const char* scale = root.Attribute("data-scale")) {
        tree.rasterScale = readAt(file, root, [&] { return parseNumber(scale); });
        if (tree.rasterScale <= 0 || tree.rasterScale > 4)
            throw errorAt(file.name, root, "data-scale must be above 0 and at most 4");
    }
    return tree;
}

// Returns the content of one frame group and records its label and stop in the tree directly. The
// caller appends the keyframe before reading the next group, as the duplicate check looks through
// tree.keyframes.
Keyframe ClassBuilder::keyframe(const SvgFile& file, const XMLElement& root, const XMLElement& group,
                                ClassTree& tree) const {
    Keyframe keyframe;
    keyframe.frame = parseFrameNumber(file, group, "data-frame");
    for (const Keyframe& other : tree.keyframes)
        if (other.frame == keyframe.frame)
            throw errorAt(file.name, group, "frame " + std::to_string(keyframe.frame) + " is defined twice");
    if (const char* label = group.Attribute("data-label")) {
        const std::string name(trim(label));
        if (name.empty()) throw errorAt(file.name, group, "empty data-label");
        for (const auto& [frame, other] : tree.labels)
            if (other == name)
                throw errorAt(file.name, group, "label '" + name + "' is already on frame " + std::to_string(frame));
        tree.labels.emplace_back(keyframe.frame, name);
    }
    if (const char* stop = group.Attribute("data-stop")) {
        const std::string_view value = trim(stop);
        if (value == "true")
            tree.stops.push_back(keyframe.frame);
        else if (value != "false")
            throw errorAt(file.name, group, "data-stop must be \"true\" or \"false\"");
    }
    // The group joins the chain, so its own transform, opacity and visibility apply to what it
    // holds.
    const Ancestors chain{&root, &group};
    StaticRun run;
    for (const XMLElement* e = group.FirstChildElement(); e; e = e->NextSiblingElement())
        collect(file, *e, chain, run, keyframe.nodes);
    if (!run.pieces.empty()) keyframe.nodes.emplace_back(std::move(run));
    return keyframe;
}

// Adds one element to the open run or to nodes. The run stays open between calls, so static
// neighbours share it even across the border of an opened group; the caller must flush what is
// left after the last call.
void ClassBuilder::collect(const SvgFile& file, const XMLElement& element, const Ancestors& ancestors, StaticRun& run,
                           std::vector<ClassNode>& nodes) const {
    const std::string_view tag = tagName(element);
    if (isIgnored(tag)) return;
    // build takes out the frame groups directly under a class, so one that arrives here is nested
    // too deep.
    if (isFrameGroup(element)) throw errorAt(file.name, element, "a frame group must be a direct child of its class");

    const auto flushRun = [&] {
        if (!run.pieces.empty()) nodes.emplace_back(std::move(run));
        run = StaticRun{};
    };

    if (tag == "use") {
        const std::string_view target = hrefFragment(element);
        if (target.empty()) throw errorAt(file.name, element, "<use> without an href to a class");
        // A match with a class becomes an instance. Other targets must be found by id and are then
        // drawn as static art, falling through to the end of the method.
        if (const auto cls = library_.classIndex(target)) {
            // The art gathered so far comes before the instance in the document, so it has to
            // become a node first.
            flushRun();
            nodes.emplace_back(instance(file, element, *cls, ancestors));
            return;
        }
        if (!library_.findById(file, target))
            throw errorAt(file.name, element, "unknown class '" + std::string(target) + "'");
        if (element.Attribute("data-name"))
            warn(warningAt(file.name, element, "data-name on a <use> of a plain element is ignored (not a class)"));
    } else if (tag == "text" && element.Attribute("data-name")) {
        flushRun();
        nodes.emplace_back(textField(file, element, ancestors));
        return;
    } else if (isPlainGroup(tag) && containsDynamic(file, element)) {
        if (element.Attribute("data-name"))
            warn(warningAt(file.name, element, "data-name on a group is ignored; make it a class and <use> it"));
        // The chain is copied, so this group affects its own children but not the siblings after
        // it. Groups without dynamic content are not opened and stay one piece.
        Ancestors inner = ancestors;
        inner.push_back(&element);
        for (const XMLElement* child = element.FirstChildElement(); child; child = child->NextSiblingElement())
            collect(file, *child, inner, run, nodes);
        return;
    } else if (element.Attribute("data-name")) {
        warn(warningAt(file.name, element, "data-name only names <use> and <text> elements; ignored here"));
    }
    checkStaticReferences(file, element);
    run.pieces.push_back({&element, ancestors});
}

// Must recognise the same dynamic elements as collect. One that is missed here would leave its
// group unopened, and the element would end up in a static piece instead of becoming a node.
bool ClassBuilder::containsDynamic(const SvgFile& file, const XMLElement& group) const {
    for (const XMLElement* child = group.FirstChildElement(); child; child = child->NextSiblingElement()) {
        const std::string_view tag = tagName(*child);
        if (isFrameGroup(*child)) return true;  // reported as misplaced by collect
        if (tag == "use" && library_.classIndex(hrefFragment(*child))) return true;
        if (tag == "text" && child->Attribute("data-name")) return true;
        if (isPlainGroup(tag) && containsDynamic(file, *child)) return true;
    }
    return false;
}

// Walks the whole subtree, because collect adds a static piece without looking at its descendants.
// Faults found here can still name the element and its line.
void ClassBuilder::checkStaticReferences(const SvgFile& file, const XMLElement& element) const {
    const std::string_view tag = tagName(element);
    if (tag == "use") {
        const std::string_view target = hrefFragment(element);
        if (target.empty() || !library_.findById(file, target))
            throw errorAt(file.name, element, "unknown class '" + std::string(target) + "'");
    }
    if (tag == "image") {
        // The plain href wins over the older xlink:href. Only embedded data: images pass, so the
        // build reads no image files of its own.
        const char* href = element.Attribute("href");
        if (!href) href = element.Attribute("xlink:href");
        if (!href || !std::string_view(href).starts_with("data:"))
            throw errorAt(file.name, element, "external images are not supported; draw the art in SVG");
    }
    // containsDynamic looks into plain groups alone, so a frame group below some other element,
    // such as <clipPath>, is caught here.
    if (isFrameGroup(element)) throw errorAt(file.name, element, "a frame group must be a direct child of its class");
    for (const XMLElement* child = element.FirstChildElement(); child; child = child->NextSiblingElement())
        checkStaticReferences(file, *child);
}

InstanceNode ClassBuilder::instance(const SvgFile& file, const XMLElement& use, std::size_t classIndex,
                                    const Ancestors& ancestors) const {
    const Placement p = placementOf(file, use, ancestors);
    InstanceNode node;
    node.classIndex = classIndex;
    // An instance may stay unnamed, unlike a text field, where an empty name is an error.
    if (const char* name = use.Attribute("data-name")) node.name = std::string(trim(name));
    node.transform = p.transform;
    node.alpha = p.alpha;
    node.visible = p.visible;
    return node;
}

// The caller has already checked that data-name exists; a name of white space alone is still
// refused after trimming. Font, size and fill may come from an ancestor, the position and alpha
// from the whole chain.
TextNode ClassBuilder::textField(const SvgFile& file, const XMLElement& text, const Ancestors& ancestors) const {
    const Placement p = placementOf(file, text, ancestors);
    TextNode node;
    node.name = std::string(trim(text.Attribute("data-name")));
    if (node.name.empty()) throw errorAt(file.name, text, "empty data-name");
    node.transform = p.transform;
    node.alpha = p.alpha;
    node.visible = p.visible;

    node.font = firstFamily(inheritedProperty(text, ancestors, "font-family").value_or("League Spartan"));
    // value_or covers a missing property; this covers one that is present but names no family.
    if (node.font.empty()) node.font = "League Spartan";
    if (const auto weight = inheritedProperty(text, ancestors, "font-weight"))
        node.weight = readAt(file, text, [&] { return parseWeight(*weight); });
    if (const auto size = inheritedProperty(text, ancestors, "font-size"))
        node.size = readAt(file, text, [&] { return parseLength(*size); });
    // Tested after the optional read, so zero and negative sizes from the art are refused.
    if (node.size <= 0) throw errorAt(file.name, text, "font-size must be positive");

    const std::string fill = inheritedProperty(text, ancestors, "fill").value_or("black");
    if (fill.starts_with("url(")) {
        warn(warningAt(file.name, text, "a text field takes a flat fill colour; drawn white"));
        node.colour = 0xffffff;
    } else {
        node.colour = readAt(file, text, [&] { return parseColour(fill); });
    }
    // Unlike opacity, fill-opacity is inherited: the nearest value alone counts, and it multiplies
    // the alpha from the chain. Opacity 0.5 with fill-opacity 0.5 gives 0.25.
    if (const auto fillOpacity = inheritedProperty(text, ancestors, "fill-opacity"))
        node.alpha *= std::clamp(readAt(file, text, [&] { return parseNumber(*fillOpacity); }), 0.0, 1.0);

    const std::string anchor = inheritedProperty(text, ancestors, "text-anchor").value_or("start");
    if (anchor == "start")
        node.align = TextAlign::Left;
    else if (anchor == "middle")
        node.align = TextAlign::Center;
    else if (anchor == "end")
        node.align = TextAlign::Right;
    else
        throw errorAt(file.name, text, "text-anchor must be start, middle or end");

    // Nested elements are flattened first, so white space is collapsed across their borders too.
    std::string content;
    appendText(text, content);
    node.sample = collapseWhiteSpace(content);
    return node;
}

// Depth-first search over the instances. The classIndex of each instance must be a position in
// this same vector. Meeting a class that is still being visited means it contains itself, directly
// or through others.
void checkForCycles(const std::vector<ClassTree>& classes) {
    enum class Mark { Unvisited, Visiting, Done };
    std::vector<Mark> marks(classes.size(), Mark::Unvisited);
    // Classes on the current descent, outermost first; used to spell out the loop in the message.
    std::vector<std::size_t> path;

    // Persistent nodes and the nodes of all keyframes count alike, so a loop through a single
    // frame is found too.
    const auto forEachInstance = [](const ClassTree& tree, const auto& fn) {
        const auto visitNodes = [&](const std::vector<ClassNode>& nodes) {
            for (const ClassNode& node : nodes)
                if (const auto* inst = std::get_if<InstanceNode>(&node)) fn(inst->classIndex);
        };
        visitNodes(tree.layer);
        for (const Keyframe& k : tree.keyframes) visitNodes(k.nodes);
    };

    // A std::function, since the lambda has to call itself by name.
    std::function<void(std::size_t)> visit = [&](std::size_t index) {
        if (marks[index] == Mark::Done) return;
        if (marks[index] == Mark::Visiting) {
            std::string chain;
            // The path may begin outside the loop, so it is cut at the repeated class. With path
            // Menu, A, B and A met again, the message reads "A -> B -> A".
            const auto start = std::find(path.begin(), path.end(), index);
            for (auto it = start; it != path.end(); ++it) chain += classes[*it].name + " -> ";
            chain += classes[index].name;
            const ClassTree& tree = classes[index];
            throw errorAt(tree.file->name, *tree.element, "class contains itself: " + chain);
        }
        marks[index] = Mark::Visiting;
        path.push_back(index);
        forEachInstance(classes[index], [&](std::size_t child) { visit(child); });
        path.pop_back();
        // Done lets classes be shared: when A and B both use C, the second visit to C returns at
        // once and is not taken for a loop.
        marks[index] = Mark::Done;
    };
    // Starting from each class in turn also covers those that no other class uses.
    for (std::size_t i = 0; i < classes.size(); ++i) visit(i);
}

}  // namespace artc
