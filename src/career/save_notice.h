#pragma once

#include <memory>
#include <string>

#include "platform/display/display_object.h"
#include "platform/display/listener_group.h"

namespace game {

// The one line the save store has for the player (a damaged save replaced, the career open in
// another copy, a save that failed), shown over every screen for a few seconds.
struct SaveNotice {
    static constexpr int kFrames = 8 * 30;  // how long it stays, in frames

    SaveNotice() = default;
    SaveNotice(const SaveNotice&) = delete;
    SaveNotice& operator=(const SaveNotice&) = delete;
    ~SaveNotice() {
        if (panel) panel->removeFromParent();
    }

    std::string text;                               // what it says; kept after it has gone
    std::shared_ptr<platform::DisplayObject> panel;  // on the stage while shown
    int framesLeft = 0;
    platform::ListenerGroup frames;
};

}  // namespace game
