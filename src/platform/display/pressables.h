#pragma once

#include <string>
#include <vector>

#include "platform/display/geometry.h"

namespace platform {

class DisplayObject;
class Stage;

// A named object on the stage that a press would do something to: it is shown, the pointer can
// reach it, and it listens for presses or releases itself, or is a button (name ending in "_btn")
// with such a listener above or below it. `rect` is its bounding box in stage pixels.
struct Pressable {
    std::string name;
    Rect rect;
    const DisplayObject* object = nullptr;  // non-owning; valid until the display changes
};

// Every pressable object on the stage, topmost first.
std::vector<Pressable> findPressables(Stage& stage);

// Whether a press at the centre of `object` would reach it (or something inside it) first.
bool topmostAtCentre(Stage& stage, const DisplayObject& object);

}  // namespace platform
