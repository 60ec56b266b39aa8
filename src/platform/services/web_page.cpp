#include "platform/services/web_page.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <iostream>

namespace platform {

namespace {

// "scheme:rest" with a scheme of a letter then letters, digits, '+', '-' or '.'.
bool hasScheme(const std::string& url) {
    const std::size_t colon = url.find(':');
    if (colon == std::string::npos || colon == 0 || colon + 1 == url.size()) return false;
    const auto schemeChar = [](unsigned char c) { return std::isalnum(c) || c == '+' || c == '-' || c == '.'; };
    return std::isalpha(static_cast<unsigned char>(url[0])) &&
           std::all_of(url.begin(), url.begin() + static_cast<std::ptrdiff_t>(colon),
                       [&](char c) { return schemeChar(static_cast<unsigned char>(c)); });
}

}  // namespace

bool openUrl(const std::string& url) {
    if (!hasScheme(url)) {
        std::cerr << "web page: \"" << url << "\" is not an address that can be opened\n";
        return false;
    }
    if (SDL_OpenURL(url.c_str()) != 0) {
        std::cerr << "web page: cannot open " << url << ": " << SDL_GetError() << "\n";
        return false;
    }
    return true;
}

}  // namespace platform
