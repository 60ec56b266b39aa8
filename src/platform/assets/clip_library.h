#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/assets/art_manifest.h"
#include "platform/assets/atlas.h"
#include "platform/display/clip.h"

namespace platform {

// Builds clip instances by class name from the compiled art (a manifest and its atlas pages, as
// the art compiler writes them). Loading parses and checks everything once; creating an instance
// only walks flat vectors and allocates the display objects.
class ClipLibrary {
public:
    // Reads <dir>/manifest.json. A missing or damaged manifest, or a missing atlas page, gives
    // nullopt and a one-line message in `error`. With PageFiles::Later the pages need not be there
    // yet.
    static std::optional<ClipLibrary> load(const std::string& dir, std::string& error, PageFiles pageFiles = PageFiles::Here);

    bool has(std::string_view className) const { return index_.find(className) != index_.end(); }

    // A fresh instance of the class: a Clip without a name, its className set, holding the
    // class's persistent children and its timeline; images are ArtImages, nested instances are
    // Clips named by their data-name, text fields are TextFields with their style and sample
    // text. Throws std::invalid_argument("unknown clip class 'X'") for a name the art lacks.
    std::shared_ptr<Clip> create(std::string_view className) const;

    // The drawn bounds of a class over all its frames, in its own coordinates, as the compiler
    // measured them (text fields not included); nullopt for an unknown class.
    std::optional<Rect> classBounds(std::string_view className) const;

    // Appends the atlas image ids that instances of the class can draw, in any frame, nested
    // instances included (each once per call); nothing for an unknown class.
    void collectImages(std::string_view className, std::vector<int>& out) const;
    // The atlas pages that instances of these classes draw from, nested instances included, in
    // ascending order; unknown names add nothing.
    std::vector<int> pagesOf(std::span<const std::string_view> classNames) const;

    const Atlas& atlas() const { return manifest_.atlas; }
    std::size_t classCount() const { return manifest_.classes.size(); }

private:
    explicit ClipLibrary(ArtManifest manifest);

    std::shared_ptr<Clip> build(int classIndex) const;
    DisplayObject::Ptr buildChild(const ArtManifest::Child& child) const;
    std::vector<DisplayObject::Ptr> buildRange(const ArtManifest::Range& range) const;

    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    ArtManifest manifest_;
    std::unordered_map<std::string, int, NameHash, std::equal_to<>> index_;
};

}  // namespace platform
