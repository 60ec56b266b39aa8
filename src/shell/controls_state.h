#pragma once

#include "platform/display/pad_controls.h"
#include "shell/key_bindings.h"
#include "shell/pad_input.h"
#include "shell/touch_controls.h"

namespace game {

// How the player plays: the race key bindings, the game controller and the touch controls (both
// of which press the bound keys), and the comfort settings of the camera's bank and of the
// vibration a crash makes.
struct Controls {
    using KeySink = std::function<void(int keyCode, bool down)>;
    explicit Controls(const KeySink& sink) : pad(sink), touch(sink) {}

    KeyBindings keyBindings;
    PadInput pad;
    TouchControls touch;
    // The camera bank as drawn is the rider's bank times this: 1 full, 0.5 half, 0 off.
    double cameraTilt = 1;
    // A crash rumbles the controller that plays and, on a touch screen, vibrates the phone; off,
    // neither.
    bool vibration = true;
    platform::PadRumble* rumble = nullptr;  // the device's, when it has one; not owned
    int rumbles = 0;                        // rumbles asked for in this run
    int vibrations = 0;                     // vibrations of the phone asked for in this run
};

}  // namespace game
