#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <tinyxml2.h>

namespace artc {

// One parsed art file. The document owns every element the compiler points at, so files live as
// long as the library.
struct SvgFile {
    std::string path;
    std::string name;  // file name without folders, for messages
    tinyxml2::XMLDocument document;
    std::vector<const tinyxml2::XMLElement*> styleSheets;  // top-level <style> elements, in order
};

// A clip class: a top-level <g id> (or <symbol id>) of <svg> or of a top-level <defs>.
struct ClassSource {
    std::string name;
    const SvgFile* file = nullptr;
    const tinyxml2::XMLElement* element = nullptr;
};

// Every art file of a build, with their classes and every other element that has an id (the
// gradients, patterns, clip paths and shapes that static art refers to).
class SvgLibrary {
public:
    // Parses and indexes a file. Throws ArtError on malformed XML, a missing <svg> root or a class
    // name that another class already has.
    void addFile(const std::string& path);

    const std::vector<ClassSource>& classes() const { return classes_; }
    std::optional<std::size_t> classIndex(std::string_view name) const;

    // The element an id refers to from `from`: a class, or an element of `from` with that id, or
    // the only element with that id in another file. Null when there is none.
    const tinyxml2::XMLElement* findById(const SvgFile& from, std::string_view id) const;

private:
    void indexIds(const SvgFile& file, const tinyxml2::XMLElement& element);
    void addClass(const SvgFile& file, const tinyxml2::XMLElement& element);

    std::vector<std::unique_ptr<SvgFile>> files_;
    std::vector<ClassSource> classes_;
    std::unordered_map<std::string, std::size_t> classByName_;
    struct IdEntry {
        const SvgFile* file;
        const tinyxml2::XMLElement* element;
    };
    std::unordered_multimap<std::string, IdEntry> ids_;  // non-class elements with an id
};

// The class name a `<use>` refers to: the fragment of its href (or xlink:href), "" when it has
// none. "file.svg#Name" and "#Name" both give "Name".
std::string_view hrefFragment(const tinyxml2::XMLElement& element);

// Local name of an element, without an "svg:" prefix.
std::string_view tagName(const tinyxml2::XMLElement& element);

}  // namespace artc
