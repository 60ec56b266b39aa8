#pragma once

#include <stdexcept>
#include <string>

namespace tinyxml2 {
class XMLElement;
}

namespace artc {

// A fault in the art that stops the build: the message names the file, the line and the element.
class ArtError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// "<use data-name="play_btn" href="#PlayButton">" : the element's tag with the attributes that
// identify it, for messages.
std::string describeElement(const tinyxml2::XMLElement& element);

// "menu.svg:42: <use href="#Nope">: what".
ArtError errorAt(const std::string& file, const tinyxml2::XMLElement& element, const std::string& what);

// Prints "artc: warning: ..." on stderr; the build goes on.
void warn(const std::string& message);
std::string warningAt(const std::string& file, const tinyxml2::XMLElement& element, const std::string& what);

}  // namespace artc
