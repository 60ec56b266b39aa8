#pragma once

#include <optional>
#include <string_view>

namespace platform {

// The controls of a game controller in the standard layout (an Xbox-style pad: A at the bottom of
// the face buttons, B to its right). Names are the usual game-controller database names.
enum class PadButton {
    A, B, X, Y, Back, Guide, Start, LeftStick, RightStick, LeftShoulder, RightShoulder,
    DpadUp, DpadDown, DpadLeft, DpadRight, Misc1, Paddle1, Paddle2, Paddle3, Paddle4, Touchpad,
    Count
};
enum class PadAxis { LeftX, LeftY, RightX, RightY, TriggerLeft, TriggerRight, Count };

// One control: a button (value 0 or 1) or an axis (sticks -1..1, x to the right and y downwards;
// triggers 0..1).
struct PadControl {
    bool isAxis = false;
    int index = 0;  // a PadButton or a PadAxis

    static PadControl button(PadButton b) { return {false, static_cast<int>(b)}; }
    static PadControl axis(PadAxis a) { return {true, static_cast<int>(a)}; }
    bool operator==(const PadControl&) const = default;
};

// Where the game asks for a short rumble of a controller (strength 0..1), or a short vibration of
// the device itself (a phone held in the hand); a controller or a device without a motor ignores it.
class PadRumble {
public:
    virtual ~PadRumble() = default;
    virtual void rumble(int padId, double strength, int milliseconds) = 0;
    virtual void vibrate(int milliseconds) = 0;
};

// "a", "dpleft", "leftx", "righttrigger", ...; nullopt for a name no controller has.
std::optional<PadControl> padControlFromName(std::string_view name);
std::string_view padControlName(PadControl control);

}  // namespace platform
