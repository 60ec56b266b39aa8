#pragma once

#include <memory>
#include <string_view>

#include "platform/assets/clip_library.h"
#include "platform/display/display_object.h"
#include "shell/key_bindings.h"

namespace game {

// Writes the race keys as they are bound now onto a help screen's key caps: each slot's cap has a
// text `keyN_txt` (N the binding slot) and may have an arrow clip `keyN_arrow` (frames left, up,
// right, down), shown instead of the text for an arrow key. A name longer than the authored one is
// set smaller so that it stays on its cap, so this runs once on a freshly made panel. Caps the art
// lacks are skipped.
void showHelpKeys(platform::DisplayObject& panel, const KeyBindings& keys);

// The controls a help screen teaches: the race's touch controls once the run has seen a touch
// (every race then shows them), else the keys.
enum class HelpControls { Keys, Touch };
HelpControls helpControlsFor(bool touchSeen);
// "keys" or "touch", as the state dump shows it.
const char* helpControlsName(HelpControls controls);

// A help panel made for `wanted`: for touch, the touch version of `keysClass` (its name with
// "Panel" at the end made "TouchPanel") when the art has one; otherwise `keysClass` with the
// race keys on its caps. Both versions have the same buttons.
std::shared_ptr<platform::Clip> makeHelpPanel(const platform::ClipLibrary& clips, std::string_view keysClass,
                                              HelpControls wanted, const KeyBindings& keys);
// Which controls a panel made by makeHelpPanel teaches.
HelpControls helpControlsOf(const platform::DisplayObject& panel);

}  // namespace game
