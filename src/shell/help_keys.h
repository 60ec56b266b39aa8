#pragma once

#include "platform/display/display_object.h"
#include "shell/key_bindings.h"

namespace game {

// Writes the race keys as they are bound now onto a help screen's key caps: each slot's cap has a
// text `keyN_txt` (N the binding slot) and may have an arrow clip `keyN_arrow` (frames left, up,
// right, down), shown instead of the text for an arrow key. A name longer than the authored one is
// set smaller so that it stays on its cap, so this runs once on a freshly made panel. Caps the art
// lacks are skipped.
void showHelpKeys(platform::DisplayObject& panel, const KeyBindings& keys);

}  // namespace game
