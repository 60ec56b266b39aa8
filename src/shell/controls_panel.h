#pragma once

#include <functional>
#include <memory>
#include <set>
#include <string>

#include "platform/display/clip.h"
#include "platform/display/listener_group.h"

namespace game {

// The controls panel while it is up: its key caps, the slot waiting for a new key (-1: none),
// the message it shows and what to do once it has closed (enable the menu, or give the pause
// panel its keys back).
struct ControlsPanelState {
    std::shared_ptr<platform::Clip> clip;
    platform::ListenerGroup handlers;
    int waitingSlot = -1;
    std::string message;
    std::set<int> capturedDown;  // keys taken for binding: their release is taken too
    std::function<void()> afterClose;
};

}  // namespace game
