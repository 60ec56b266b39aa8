#pragma once

#include <memory>
#include <string>

#include "platform/render/backend.h"

namespace platform {

// The browser backend: a WebGL 2 canvas (`#canvas`) that fills the page, with the keyboard, the
// mouse, touch and the Gamepad API as input and the page's visibility as activation. Text comes
// from the glyph page in `glyphDir`. Null with `error` set when no WebGL 2 context can be made.
std::unique_ptr<Backend> createWebBackend(const Atlas& atlas, const std::string& glyphDir, std::string& error);

}  // namespace platform
