/*
 * Translates between controls and their text names, using a control's index as its position in one
 * of two tables.
 */
#include "platform/display/pad_controls.h"

#include <array>

namespace platform {

namespace {

// The order must follow PadButton, since the position found becomes the index: "dpup" is entry 11,
// just as DpadUp is 11.
constexpr std::array<std::string_view, static_cast<std::size_t>(PadButton::Count)> kButtonNames = {
    "a", "b", "x", "y", "back", "guide", "start", "leftstick", "rightstick", "leftshoulder", "rightshoulder",
    "dpup", "dpdown", "dpleft", "dpright", "misc1", "paddle1", "paddle2", "paddle3", "paddle4", "touchpad",
};
constexpr std::array<std::string_view, static_cast<std::size_t>(PadAxis::Count)> kAxisNames = {
    "leftx", "lefty", "rightx", "righty", "lefttrigger", "righttrigger",
};

}  // namespace

std::optional<PadControl> padControlFromName(std::string_view name) {
    for (std::size_t i = 0; i < kButtonNames.size(); ++i)
        if (kButtonNames[i] == name) return PadControl{false, static_cast<int>(i)};
    for (std::size_t i = 0; i < kAxisNames.size(); ++i)
        if (kAxisNames[i] == name) return PadControl{true, static_cast<int>(i)};
    return std::nullopt;
}

std::string_view padControlName(PadControl control) {
    // A negative index becomes a huge unsigned value, so the single upper-bound test below also
    // gives it an empty name.
    const auto i = static_cast<std::size_t>(control.index);
    if (control.isAxis) return i < kAxisNames.size() ? kAxisNames[i] : "";
    return i < kButtonNames.size() ? kButtonNames[i] : "";
}

}  // namespace platform
