#pragma once

#include <array>
#include <vector>

#include "platform/render/backend.h"

namespace platform {

// The game's key code for a browser key event's keyCode: browsers report the same classic codes
// the game uses, so known codes pass through; 0 for others (media keys, IME, ...).
int gameKeyCodeFromDom(unsigned long domKeyCode);

// Turns the Gamepad API's polled states into the controller events the game takes: PadAdded when
// a pad appears, PadChange for each control that changed since the last sample, PadRemoved when
// it goes. Pads in the browser's standard mapping only: the W3C layout names the same buttons as
// the game's controls (its triggers are analog buttons 6 and 7, reported here as the trigger
// axes). Pad ids are the browser's pad indices.
class GamepadEvents {
public:
    static constexpr int kPads = 4;
    static constexpr int kButtons = 17;  // the standard mapping's buttons
    static constexpr int kAxes = 4;      // its two sticks

    struct State {
        bool connected = false;
        bool standard = false;                  // the browser maps it to the standard layout
        std::array<double, kButtons> buttons{};  // 0..1
        std::array<double, kAxes> axes{};        // -1..1, y downwards
    };

    // Appends the events for pad `index` (0..kPads-1) now in `state`.
    void sample(int index, const State& state, std::vector<InputEvent>& out);

private:
    // Values as last reported, per pad and control: buttons then the six axes.
    struct Seen {
        bool present = false;
        std::array<double, static_cast<int>(PadButton::Count)> buttons{};
        std::array<double, static_cast<int>(PadAxis::Count)> axes{};
    };
    std::array<Seen, kPads> seen_{};
};

}  // namespace platform
