/*
 * Turns one controller's buttons and axes into key presses and releases sent through the sink. A
 * change stores the control's latest value, then the full set of wanted keys is worked out afresh
 * from all stored values and compared with the held set, so that just the differences are sent.
 * The mode picks which keys the same controls stand for. Bindings are passed in with each call and
 * not kept.
 */
#include "shell/pad_input.h"

#include <cmath>

#include "shell/key_bindings.h"

namespace game {

namespace {

using platform::PadAxis;
using platform::PadButton;

constexpr int kLeftArrow = 37, kUpArrow = 38, kRightArrow = 39, kDownArrow = 40, kEnter = 13, kEscape = 27;

// The isAxis test comes first because buttons and axes are numbered separately, so a button may
// share a trigger's index.
bool isTrigger(platform::PadControl c) {
    return c.isAxis && (c.index == static_cast<int>(PadAxis::TriggerLeft) || c.index == static_cast<int>(PadAxis::TriggerRight));
}

}  // namespace

void PadInput::added(int padId) { connected_.insert(padId); }

void PadInput::removed(int padId) {
    connected_.erase(padId);
    if (padId != playing_) return;
    // The playing controller is gone: what it held is let go, and the next one to move plays.
    playing_ = -1;
    // Left as they were, these values would pass to the next controller: a trigger stored at 0.9
    // would still read as pulled.
    buttons_.fill(0);
    axes_.fill(0);
    for (int code : held_) sink_(code, false);
    held_.clear();
}

bool PadInput::moves(platform::PadControl control, double value) const {
    if (!control.isAxis) return value >= 0.5;
    if (isTrigger(control)) return value > kTriggerThreshold;
    return std::abs(value) > kStickDeadZone;
}

void PadInput::change(int padId, platform::PadControl control, double value, const KeyBindings& keys) {
    if (playing_ < 0) {
        if (!moves(control, value)) return;
        playing_ = padId;
        connected_.insert(padId);
    }
    if (padId != playing_) return;
    const auto index = static_cast<std::size_t>(control.index);
    // A negative index becomes a huge unsigned number in the cast above, so this one test drops it
    // too.
    if (control.isAxis ? index >= axes_.size() : index >= buttons_.size()) return;
    (control.isAxis ? axes_[index] : buttons_[index]) = value;
    update(keys);
}

void PadInput::setMode(Mode mode, const KeyBindings& keys) {
    // Setting the current mode again must not let go of held keys.
    if (mode == mode_) return;
    for (int code : held_) sink_(code, false);
    held_.clear();
    mode_ = mode;
    // What is held through the change counts as held but not as a new press, so the button that
    // resumed a race does not pause it again; only the steering, throttle and brake, which act
    // while held, are pressed again in a race.
    for (int code : wantedKeys(keys)) {
        // Held without a press sent, so update() sees nothing new here; letting go later still
        // sends the release.
        held_.insert(code);
        const RaceRole role = keys.roleOf(code);
        const bool holdable = role == RaceRole::Left || role == RaceRole::Right || role == RaceRole::Accelerate ||
                              role == RaceRole::Brake;
        if (mode_ == Mode::Race && holdable) sink_(code, true);
    }
}

std::set<int> PadInput::wantedKeys(const KeyBindings& keys) const {
    const auto button = [&](PadButton b) { return buttons_[static_cast<std::size_t>(b)] >= 0.5; };
    const auto axis = [&](PadAxis a) { return axes_[static_cast<std::size_t>(a)]; };
    const bool left = button(PadButton::DpadLeft) || axis(PadAxis::LeftX) < -kStickDeadZone;
    const bool right = button(PadButton::DpadRight) || axis(PadAxis::LeftX) > kStickDeadZone;
    const bool up = button(PadButton::DpadUp) || axis(PadAxis::LeftY) < -kStickDeadZone;
    const bool down = button(PadButton::DpadDown) || axis(PadAxis::LeftY) > kStickDeadZone;
    std::set<int> wanted;
    const auto want = [&](bool on, int code) {
        // Two controls wanting one key make a single entry, so the key stays down until both are
        // let go.
        if (on && code != 0) wanted.insert(code);
    };
    if (mode_ == Mode::Race) {
        want(left, keys.firstKey(RaceRole::Left));
        want(right, keys.firstKey(RaceRole::Right));
        want(axis(PadAxis::TriggerRight) > kTriggerThreshold || button(PadButton::A), keys.firstKey(RaceRole::Accelerate));
        want(axis(PadAxis::TriggerLeft) > kTriggerThreshold || button(PadButton::B), keys.firstKey(RaceRole::Brake));
        want(button(PadButton::X) || button(PadButton::LeftShoulder) || button(PadButton::RightShoulder),
             keys.firstKey(RaceRole::Nitro));
        want(button(PadButton::Start), keys.firstKey(RaceRole::Pause));
        return wanted;
    }
    want(left, kLeftArrow);
    // In menus left beats right and up beats down; a race passes both on.
    want(right && !left, kRightArrow);
    want(up, kUpArrow);
    want(down && !up, kDownArrow);
    want(button(PadButton::A), kEnter);
    want(button(PadButton::B), kEscape);
    want(button(PadButton::Start), mode_ == Mode::Paused ? keys.firstKey(RaceRole::Pause) : kEnter);
    return wanted;
}

void PadInput::update(const KeyBindings& keys) {
    const std::set<int> wanted = wantedKeys(keys);
    // Releases first, so that a key moving from one control to another is never held twice.
    for (auto it = held_.begin(); it != held_.end();) {
        if (wanted.count(*it)) {
            ++it;
            continue;
        }
        const int code = *it;
        it = held_.erase(it);
        sink_(code, false);
    }
    // A trigger going from 0.5 to 0.8 wants the same key, the insert fails and no second press is
    // sent.
    for (int code : wanted)
        if (held_.insert(code).second) sink_(code, true);
}

}  // namespace game
