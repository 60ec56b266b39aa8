/*
 * Builds the text of messages about an SVG element as file, line, tag and problem; errorAt wraps
 * the text of warningAt, so fatal errors and warnings share one layout.
 */
#include "art_error.h"

#include <cstdio>

#include <tinyxml2.h>

namespace artc {

std::string describeElement(const tinyxml2::XMLElement& element) {
    std::string text = "<";
    text += element.Name();
    for (const char* key : {"id", "data-name", "data-frame", "href", "xlink:href"}) {
        // Attribute returns null when the element lacks the key, so the tag shows just the keys
        // present, in this fixed order.
        if (const char* value = element.Attribute(key)) {
            text += ' ';
            text += key;
            text += "=\"";
            text += value;
            text += '"';
        }
    }
    text += '>';
    return text;
}

std::string warningAt(const std::string& file, const tinyxml2::XMLElement& element, const std::string& what) {
    return file + ":" + std::to_string(element.GetLineNum()) + ": " + describeElement(element) + ": " + what;
}

ArtError errorAt(const std::string& file, const tinyxml2::XMLElement& element, const std::string& what) {
    return ArtError(warningAt(file, element, what));
}

void warn(const std::string& message) { std::fprintf(stderr, "artc: warning: %s\n", message.c_str()); }

}  // namespace artc
