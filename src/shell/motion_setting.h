#pragma once

#include <string_view>

namespace game {

// How the race's motion is presented. "smooth": every refresh of the display, drawn between the
// two latest race steps; "classic": once per race step. The race steps the same either way.
// Smooth is the player's default; the window's loop sets `tooSlow` while this machine's presents
// cost too much for it, and motion is then classic until they do not.
struct MotionSetting {
    bool smoothChosen = true;
    bool tooSlow = false;

    bool smooth() const { return smoothChosen && !tooSlow; }
    std::string_view text() const {
        if (!smoothChosen) return "classic";
        return tooSlow ? "classic, this machine is too slow for smooth" : "smooth";
    }
};

}  // namespace game
