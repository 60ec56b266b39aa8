#pragma once

#include <memory>
#include <string>

#include "platform/assets/downloads.h"

namespace platform {

// The browser's package in pieces (page/pieces.js): every data file outside the start-up package is
// fetched when the game first asks for it, written into the program's file system, and kept by the
// page for later visits and for playing offline.
std::unique_ptr<Downloads> createWebDownloads();

// Whether the file at `path` is in the program's file system; when it is not, it is asked for.
bool webFileHereOrAsked(const std::string& path);

}  // namespace platform
