#pragma once

#include <array>
#include <vector>

#include "platform/backend/backend.h"

namespace platform {

// The game's key code for a browser key event's keyCode: browsers report the same classic codes
// the game uses, so known codes pass through; 0 for others (media keys, IME, ...).
int gameKeyCodeFromDom(unsigned long domKeyCode);

// Turns gamepad states into key presses: the d-pad and the left stick are the arrows, the south
// button is enter, the right trigger accelerates (up), the left trigger brakes (down), the west
// and north buttons are space (nitro) and start is escape. Only changes are reported.
class GamepadKeys {
public:
    struct State {
        std::array<bool, 17> buttons{};  // standard mapping, pressed
        double stickX = 0, stickY = 0;   // left stick, -1..1
    };
    // Appends key events for what changed since the last sample of pad `index` (0..3).
    void sample(int index, const State& state, std::vector<InputEvent>& out);
    // A pad that went away lets go of every key it held.
    void release(int index, std::vector<InputEvent>& out);

private:
    static constexpr int kKeys = 7;
    static constexpr int kCodes[kKeys] = {37, 39, 38, 40, 13, 32, 27};
    std::array<std::array<bool, kKeys>, 4> held_{};
};

}  // namespace platform
