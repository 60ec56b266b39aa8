#include "platform/services/web_page.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <iostream>
#include <string_view>

namespace platform {

namespace {

// The address as it can go in an error line: printable, and not overly long.
std::string shown(const std::string& url) {
    std::string out;
    for (unsigned char c : url.substr(0, 120)) out += std::isprint(c) ? static_cast<char>(c) : '?';
    return url.size() > 120 ? out + "..." : out;
}

}  // namespace

bool openUrl(const std::string& url) {
    if (!isWebAddress(url)) {
        std::cerr << "web page: \"" << shown(url) << "\" is not a web address (http or https); it is not opened\n";
        return false;
    }
    if (SDL_OpenURL(url.c_str()) != 0) {
        std::cerr << "web page: cannot open " << shown(url) << ": " << SDL_GetError() << "\n";
        return false;
    }
    return true;
}

}  // namespace platform
