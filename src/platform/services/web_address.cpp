// Which addresses the game may hand to a browser: the same rule for the desktop and the web build.

#include <algorithm>
#include <cctype>
#include <string_view>

#include "platform/services/web_page.h"

namespace platform {

namespace {

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(),
                      [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b)); });
}

}  // namespace

bool isWebAddress(const std::string& url) {
    std::string_view rest;
    if (startsWithNoCase(url, "https://"))
        rest = std::string_view(url).substr(8);
    else if (startsWithNoCase(url, "http://"))
        rest = std::string_view(url).substr(7);
    else
        return false;
    if (rest.empty() || rest.front() == '/' || rest.front() == ':' || rest.front() == '?' || rest.front() == '#')
        return false;  // no host
    return std::none_of(url.begin(), url.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u <= 0x20 || u == 0x7f;
    });
}

}  // namespace platform
