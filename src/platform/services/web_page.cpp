/*
 * Checks that an address is http or https with a host, then hands it to the system browser through
 * SDL. The check runs first, so a refused address never reaches SDL, and either failure ends in
 * one stderr line and false.
 */
#include "platform/services/web_page.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <iostream>
#include <string_view>

namespace platform {

namespace {

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    // The size test must come first: std::equal reads prefix.size() characters of text.
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(),
                      [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b)); });
}

// The address as it can go in an error line: printable, and not overly long.
std::string shown(const std::string& url) {
    std::string out;
    // A newline becomes '?', which keeps the message on one line; unsigned char keeps std::isprint
    // defined for bytes above 0x7f.
    for (unsigned char c : url.substr(0, 120)) out += std::isprint(c) ? static_cast<char>(c) : '?';
    return url.size() > 120 ? out + "..." : out;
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
    // Bytes from 0x80 up pass, because the comparison is unsigned.
    return std::none_of(url.begin(), url.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u <= 0x20 || u == 0x7f;
    });
}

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
