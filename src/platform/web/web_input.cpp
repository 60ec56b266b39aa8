/*
 * Filters browser key codes for the game and turns polled pad states into input events. Key
 * translation keeps no state. Pad sampling compares each poll with the values last reported for
 * that pad, so an unchanged pad adds no events. A pad that goes away must still be sampled once as
 * not connected, since its removal is only noticed there.
 */
#include "platform/web/web_input.h"

#include <algorithm>
#include <cmath>

namespace platform {

// The result 0 means no key. Gaps between the ranges matter: 91 lies between the letters and 96,
// is not in the switch, and gives 0.
int gameKeyCodeFromDom(unsigned long code) {
    if ((code >= 65 && code <= 90) || (code >= 48 && code <= 57) || (code >= 96 && code <= 123)) return static_cast<int>(code);
    if (code >= 186 && code <= 192) return static_cast<int>(code);
    if (code >= 219 && code <= 222) return static_cast<int>(code);
    switch (code) {
        case 8: case 9: case 13: case 16: case 17: case 18: case 19: case 20: case 27: case 32: case 33: case 34:
        case 35: case 36: case 37: case 38: case 39: case 40: case 45: case 46:
            return static_cast<int>(code);
        default: return 0;
    }
}

namespace {

// The standard mapping's buttons 0..16 as the game's buttons; its triggers (6, 7) are axes.
constexpr PadButton kDigital[] = {PadButton::A,         PadButton::B,         PadButton::X,          PadButton::Y,
                                  PadButton::LeftShoulder, PadButton::RightShoulder, PadButton::Count, PadButton::Count,
                                  PadButton::Back,      PadButton::Start,     PadButton::LeftStick,  PadButton::RightStick,
                                  PadButton::DpadUp,    PadButton::DpadDown,  PadButton::DpadLeft,   PadButton::DpadRight,
                                  PadButton::Guide};
constexpr PadAxis kSticks[] = {PadAxis::LeftX, PadAxis::LeftY, PadAxis::RightX, PadAxis::RightY};

// Sticks jitter in their last bits: values are reported in steps of 1/1024.
double quantized(double v) { return std::round(std::clamp(v, -1.0, 1.0) * 1024.0) / 1024.0; }

}  // namespace

void GamepadEvents::sample(int index, const State& state, std::vector<InputEvent>& out) {
    if (index < 0 || index >= kPads) return;
    Seen& seen = seen_[static_cast<std::size_t>(index)];
    const bool usable = state.connected && state.standard;
    InputEvent e;
    e.padId = index;
    if (!usable) {
        if (seen.present) {
            e.kind = InputEvent::Kind::PadRemoved;
            out.push_back(e);
        }
        // Forgetting the old values makes a returning pad start with PadAdded and report from
        // zero. Controls held at removal get no change events of their own.
        seen = Seen{};
        return;
    }
    if (!seen.present) {
        seen.present = true;
        e.kind = InputEvent::Kind::PadAdded;
        out.push_back(e);
    }
    e.kind = InputEvent::Kind::PadChange;
    const auto report = [&](PadControl control, double& last, double now) {
        // Exact comparison works because values arrive already rounded to steps or as 0 and 1.
        if (now == last) return;
        last = now;
        e.padControl = control;
        e.padValue = now;
        out.push_back(e);
    };
    for (int b = 0; b < kButtons; ++b) {
        const double value = state.buttons[static_cast<std::size_t>(b)];
        if (b == 6 || b == 7) {
            const PadAxis trigger = b == 6 ? PadAxis::TriggerLeft : PadAxis::TriggerRight;
            report(PadControl::axis(trigger), seen.axes[static_cast<std::size_t>(trigger)],
                   quantized(std::clamp(value, 0.0, 1.0)));
            // Must skip the lookup below: entries 6 and 7 of the table are PadButton::Count, one
            // past the end of seen.buttons.
            continue;
        }
        const PadButton button = kDigital[b];
        // Half pressed counts as down: 0.49 gives 0, 0.5 gives 1.
        report(PadControl::button(button), seen.buttons[static_cast<std::size_t>(button)], value >= 0.5 ? 1.0 : 0.0);
    }
    for (int a = 0; a < kAxes; ++a) {
        const PadAxis axis = kSticks[a];
        // Rounding hides small drift at rest: 0.0004 * 1024 is about 0.41, which rounds to 0 and
        // sends nothing.
        report(PadControl::axis(axis), seen.axes[static_cast<std::size_t>(axis)], quantized(state.axes[static_cast<std::size_t>(a)]));
    }
}

}  // namespace platform
