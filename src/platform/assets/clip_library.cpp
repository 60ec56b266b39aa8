/*
 * Turns a parsed art manifest into live display objects and reports what a class draws. Class
 * names are resolved through index_ to positions in the manifest's class list; from there the work
 * is done with indices and ranges into flat vectors. Building recurses: a clip builds its
 * children, and a child that is an instance builds another clip. pagesOf and collectImages follow
 * the same layers and keyframes with an explicit stack and create no objects.
 */
#include "platform/assets/clip_library.h"

#include <algorithm>

#include <stdexcept>

#include "platform/display/shape.h"
#include "platform/display/text_field.h"

namespace platform {

std::optional<ClipLibrary> ClipLibrary::load(const std::string& dir, std::string& error, PageFiles pageFiles) {
    std::optional<ArtManifest> manifest = readArtManifest(dir, error, pageFiles);
    if (!manifest) return std::nullopt;
    return ClipLibrary(std::move(*manifest));
}

// The index holds positions rather than pointers, so it stays right when the library is moved, as
// load does on returning it. emplace does not overwrite: of two classes with the same name, the
// first is the one found.
ClipLibrary::ClipLibrary(ArtManifest manifest) : manifest_(std::move(manifest)) {
    index_.reserve(manifest_.classes.size());
    for (std::size_t i = 0; i < manifest_.classes.size(); ++i)
        index_.emplace(manifest_.classes[i].name, static_cast<int>(i));
}

std::shared_ptr<Clip> ClipLibrary::create(std::string_view className) const {
    const auto found = index_.find(className);
    if (found == index_.end()) throw std::invalid_argument("unknown clip class '" + std::string(className) + "'");
    return build(found->second);
}

std::optional<Rect> ClipLibrary::classBounds(std::string_view className) const {
    const auto found = index_.find(className);
    if (found == index_.end()) return std::nullopt;
    return manifest_.classes[static_cast<std::size_t>(found->second)].bounds;
}

// Walks the class nesting from all the names at once, so a class they share is visited a single
// time. Pages are flagged by index, which gives an ascending list without duplicates and without a
// sort.
std::vector<int> ClipLibrary::pagesOf(std::span<const std::string_view> classNames) const {
    std::vector<bool> seenClass(manifest_.classes.size(), false);
    std::vector<bool> usedPage(manifest_.atlas.pages.size(), false);
    std::vector<int> pending;
    for (std::string_view name : classNames)
        if (const auto found = index_.find(name); found != index_.end()) pending.push_back(found->second);
    auto visitRange = [&](const ArtManifest::Range& range) {
        for (std::uint32_t i = range.first; i < range.first + range.count; ++i) {
            const ArtManifest::Child& child = manifest_.children[i];
            if (child.kind == ArtManifest::Child::Kind::Image)
                usedPage[static_cast<std::size_t>(manifest_.atlas.images[static_cast<std::size_t>(child.ref)].page)] = true;
            else if (child.kind == ArtManifest::Child::Kind::Instance)
                pending.push_back(child.ref);
        }
    };
    while (!pending.empty()) {
        const auto index = static_cast<std::size_t>(pending.back());
        pending.pop_back();
        // A class can be on the stack more than once, because it is marked when popped, not when
        // pushed. Skipping it here keeps the work to one visit per class.
        if (seenClass[index]) continue;
        seenClass[index] = true;
        const ArtManifest::Class& cls = manifest_.classes[index];
        visitRange(cls.layer);
        for (std::uint32_t k = cls.firstKeyframe; k < cls.firstKeyframe + cls.keyframeCount; ++k)
            visitRange(manifest_.keyframes[k].children);
    }
    std::vector<int> pages;
    for (std::size_t p = 0; p < usedPage.size(); ++p)
        if (usedPage[p]) pages.push_back(static_cast<int>(p));
    return pages;
}

// Persistent children go in first, then the timeline. The objects of every keyframe are created
// now, not when its frame is reached, so building a clip costs all its frames and, through nested
// instances, all of theirs. Class nesting must be free of cycles, since the recursion ends only at
// classes without instances.
std::shared_ptr<Clip> ClipLibrary::build(int classIndex) const {
    const ArtManifest::Class& cls = manifest_.classes[static_cast<std::size_t>(classIndex)];
    auto clip = std::make_shared<Clip>();
    clip->setClassName(cls.name);
    for (std::uint32_t i = cls.layer.first; i < cls.layer.first + cls.layer.count; ++i)
        clip->addChild(buildChild(manifest_.children[i]));

    Clip::Timeline timeline;
    timeline.totalFrames = cls.totalFrames;
    timeline.labels = cls.labels;
    timeline.stopFrames = cls.stops;
    timeline.keyframeSlot = cls.keyframeSlot;
    timeline.keyframes.reserve(cls.keyframeCount);
    for (std::uint32_t k = cls.firstKeyframe; k < cls.firstKeyframe + cls.keyframeCount; ++k) {
        const ArtManifest::Keyframe& keyframe = manifest_.keyframes[k];
        timeline.keyframes.push_back({keyframe.frame, buildRange(keyframe.children)});
    }
    clip->setTimeline(std::move(timeline));
    return clip;
}

std::vector<DisplayObject::Ptr> ClipLibrary::buildRange(const ArtManifest::Range& range) const {
    std::vector<DisplayObject::Ptr> objects;
    objects.reserve(range.count);
    for (std::uint32_t i = range.first; i < range.first + range.count; ++i)
        objects.push_back(buildChild(manifest_.children[i]));
    return objects;
}

// child.ref is read according to child.kind: an index into the atlas images, the classes or the
// texts.
DisplayObject::Ptr ClipLibrary::buildChild(const ArtManifest::Child& child) const {
    DisplayObject::Ptr object;
    switch (child.kind) {
        case ArtManifest::Child::Kind::Image: {
            const Atlas::Image& image = manifest_.atlas.images[static_cast<std::size_t>(child.ref)];
            // An image takes its rect from the atlas and returns here, so the name, placement,
            // alpha and visibility set below reach only instances and text fields.
            return std::make_shared<ArtImage>(child.ref, image.local, image.ink);
        }
        case ArtManifest::Child::Kind::Instance: object = build(child.ref); break;
        case ArtManifest::Child::Kind::Text: {
            const ArtManifest::Text& text = manifest_.texts[static_cast<std::size_t>(child.ref)];
            object = std::make_shared<TextField>(text.style, text.sample);
            break;
        }
    }
    object->setName(child.name);
    const ChildPlacement& p = child.placement;
    object->setPosition(p.x, p.y);
    object->setScaleX(p.scaleX);
    object->setScaleY(p.scaleY);
    object->setRotation(p.rotation);
    object->setAlpha(child.alpha);
    object->setVisible(child.visible);
    return object;
}

void ClipLibrary::collectImages(std::string_view className, std::vector<int>& out) const {
    const auto found = index_.find(className);
    if (found == index_.end()) return;
    std::vector<bool> seen(manifest_.classes.size(), false);
    std::vector<int> pending{found->second};
    // What lies before this position is the caller's and keeps its order; only ids added by this
    // call are sorted and made unique. With out holding 7, 3 and the walk adding 5, 2, 5, the
    // result is 7, 3, 2, 5.
    const std::size_t first = out.size();
    const auto walk = [&](const ArtManifest::Range& range) {
        for (std::uint32_t i = range.first; i < range.first + range.count; ++i) {
            const ArtManifest::Child& child = manifest_.children[i];
            if (child.kind == ArtManifest::Child::Kind::Image) out.push_back(child.ref);
            if (child.kind == ArtManifest::Child::Kind::Instance) pending.push_back(child.ref);
        }
    };
    while (!pending.empty()) {
        const int index = pending.back();
        pending.pop_back();
        if (seen[static_cast<std::size_t>(index)]) continue;
        seen[static_cast<std::size_t>(index)] = true;
        const ArtManifest::Class& cls = manifest_.classes[static_cast<std::size_t>(index)];
        walk(cls.layer);
        for (std::uint32_t k = cls.firstKeyframe; k < cls.firstKeyframe + cls.keyframeCount; ++k)
            walk(manifest_.keyframes[k].children);
    }
    std::sort(out.begin() + static_cast<long>(first), out.end());
    out.erase(std::unique(out.begin() + static_cast<long>(first), out.end()), out.end());
}

}  // namespace platform
