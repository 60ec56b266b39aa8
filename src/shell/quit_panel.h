#pragma once

#include <functional>
#include <memory>

#include "platform/display/clip.h"
#include "platform/display/listener_group.h"

namespace game {

// The question before the game closes, over whatever asked it: yes quits, no (or escape) puts
// back what it covered. `confirmed` tells the program to end.
struct QuitPanelState {
    std::shared_ptr<platform::Clip> clip;
    platform::ListenerGroup handlers;
    std::function<void()> onNo;  // gives the covered screen its input again
    bool confirmed = false;
};

}  // namespace game
