/*
 * Loads SVG files and indexes them by class name and by id. addFile parses a file and sorts its
 * top-level elements, addClass records named groups and symbols as classes, and indexIds records
 * the other ids beneath them. classIndex and findById then answer lookups across every file added
 * so far. Class names are unique over all files and never double as another element's id, while
 * ordinary ids may repeat. The indexes point into the parsed documents, so those must live as long
 * as the library is used.
 */
#include "svg_library.h"

#include <cstring>
#include <filesystem>

#include "art_error.h"

namespace artc {

// The returned view points into the element's own name, so it must not outlive the document.
std::string_view tagName(const tinyxml2::XMLElement& element) {
    std::string_view name = element.Name();
    if (name.starts_with("svg:")) name.remove_prefix(4);
    return name;
}

// A plain href wins over xlink:href. Anything before the '#' is dropped, so "other.svg#a" gives
// "a"; without a '#' the result is empty.
std::string_view hrefFragment(const tinyxml2::XMLElement& element) {
    const char* href = element.Attribute("href");
    if (!href) href = element.Attribute("xlink:href");
    if (!href) return {};
    std::string_view text = href;
    const std::size_t hash = text.find('#');
    return hash == std::string_view::npos ? std::string_view{} : text.substr(hash + 1);
}

void SvgLibrary::addFile(const std::string& path) {
    // Stored first, so the classes indexed below never point at a file that is gone.
    files_.push_back(std::make_unique<SvgFile>());
    // Stays valid when files_ grows, because the vector moves the owning pointers and not the
    // SvgFile objects.
    SvgFile* file = files_.back().get();
    file->path = path;
    file->name = std::filesystem::path(path).filename().string();
    const tinyxml2::XMLError status = file->document.LoadFile(path.c_str());
    // Reported apart from syntax errors, as there is no line number to give when nothing was read.
    if (status == tinyxml2::XML_ERROR_FILE_NOT_FOUND || status == tinyxml2::XML_ERROR_FILE_COULD_NOT_BE_OPENED)
        throw ArtError(path + ": cannot open the file");
    if (status != tinyxml2::XML_SUCCESS) {
        const char* detail = file->document.ErrorStr();
        throw ArtError(path + ":" + std::to_string(file->document.ErrorLineNum()) +
                       ": malformed XML: " + (detail ? detail : "parse error"));
    }
    const tinyxml2::XMLElement* root = file->document.RootElement();
    if (!root || tagName(*root) != "svg") throw ArtError(path + ": the root element is not <svg>");

    for (const tinyxml2::XMLElement* top = root->FirstChildElement(); top; top = top->NextSiblingElement()) {
        const std::string_view tag = tagName(*top);
        if ((tag == "g" || tag == "symbol") && top->Attribute("id")) {
            // addClass must come first: indexIds recognises the class's own element through
            // classByName_. In the other order the id would enter ids_ and addClass would reject
            // the class as a clash with itself.
            addClass(*file, *top);
            indexIds(*file, *top);
        } else if (tag == "style") {
            file->styleSheets.push_back(top);
        } else if (tag == "defs") {
            for (const tinyxml2::XMLElement* def = top->FirstChildElement(); def; def = def->NextSiblingElement()) {
                const std::string_view defTag = tagName(*def);
                // Groups without an id directly in <defs> are no classes, but ids inside them are
                // still indexed below.
                if ((defTag == "g" || defTag == "symbol") && def->Attribute("id")) addClass(*file, *def);
                if (defTag == "style") file->styleSheets.push_back(def);
                indexIds(*file, *def);
            }
        } else {
            if (tag != "title" && tag != "desc" && tag != "metadata")
                warn(warningAt(file->name, *top, "top-level element outside any class is ignored"));
            // Ignored as a class only; its ids can still be the target of references.
            indexIds(*file, *top);
        }
    }
}

void SvgLibrary::addClass(const SvgFile& file, const tinyxml2::XMLElement& element) {
    const std::string name = element.Attribute("id");
    if (const auto found = classByName_.find(name); found != classByName_.end()) {
        const ClassSource& first = classes_[found->second];
        throw errorAt(file.name, element,
                      "duplicate class name '" + name + "' (first defined at " + first.file->name + ":" +
                          std::to_string(first.element->GetLineNum()) + ")");
    }
    // Catches an id indexed before the class; indexIds catches the reverse order, so a clash is
    // found whichever file is added first.
    if (ids_.count(name))
        throw errorAt(file.name, element, "class name '" + name + "' is also the id of another element");
    // The size before the push is the index the new entry is about to get.
    classByName_.emplace(name, classes_.size());
    classes_.push_back({name, &file, &element});
}

void SvgLibrary::indexIds(const SvgFile& file, const tinyxml2::XMLElement& element) {
    if (const char* id = element.Attribute("id")) {
        const auto cls = classByName_.find(id);
        // Compares addresses, so a second element carrying the class's id is still a clash.
        const bool isThisClass = cls != classByName_.end() && classes_[cls->second].element == &element;
        if (cls != classByName_.end() && !isThisClass)
            throw errorAt(file.name, element, "id '" + std::string(id) + "' is also the name of a class");
        if (!isThisClass) ids_.emplace(id, IdEntry{&file, &element});
    }
    for (const tinyxml2::XMLElement* child = element.FirstChildElement(); child; child = child->NextSiblingElement())
        indexIds(file, *child);
}

std::optional<std::size_t> SvgLibrary::classIndex(std::string_view name) const {
    const auto found = classByName_.find(std::string(name));
    if (found == classByName_.end()) return std::nullopt;
    return found->second;
}

// Classes come first, then an id in the file that refers to it, then one in another file; null
// means the id is unknown.
const tinyxml2::XMLElement* SvgLibrary::findById(const SvgFile& from, std::string_view id) const {
    if (const auto cls = classIndex(id)) return classes_[*cls].element;
    const auto [begin, end] = ids_.equal_range(std::string(id));
    const tinyxml2::XMLElement* elsewhere = nullptr;
    int elsewhereCount = 0;
    for (auto it = begin; it != end; ++it) {
        if (it->second.file == &from) return it->second.element;
        elsewhere = it->second.element;
        ++elsewhereCount;
    }
    // Reached only when the asking file has no such id. The last match visited is returned, so
    // which one wins depends on the order of the index.
    if (elsewhereCount > 1)
        warn(from.name + ": id '" + std::string(id) + "' is defined in several other files; using one of them");
    return elsewhere;
}

}  // namespace artc
