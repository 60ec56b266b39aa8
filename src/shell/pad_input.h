#pragma once

#include <array>
#include <functional>
#include <set>

#include "platform/display/pad_controls.h"

namespace game {

class KeyBindings;

// A game controller read as keys. Any number of controllers may be connected; the first one
// that moves (a button, a stick past the dead zone, a trigger past its threshold) plays, and the
// others are ignored until it is unplugged. Its controls become key presses, so the race and the
// menus need nothing of their own for it:
//   in a race:  d-pad or left stick left/right  the steering keys
//               right trigger or A              accelerate;   left trigger or B  brake
//               X or a shoulder                 nitro (and the reset);   Start  pause
//   elsewhere:  d-pad or left stick             the arrow keys
//               A  enter;   B  escape;   Start  enter (pause / resume while paused)
// A race key is the first key its role is bound to, so remapped keys keep working.
class PadInput {
public:
    enum class Mode { Race, Paused, Menu };
    // Stick travel (0..1) that counts as a push; below it the stick is at rest.
    static constexpr double kStickDeadZone = 0.35;
    // Trigger travel (0..1) that counts as pulled.
    static constexpr double kTriggerThreshold = 0.3;

    using KeySink = std::function<void(int keyCode, bool down)>;
    explicit PadInput(KeySink sink) : sink_(std::move(sink)) {}

    void added(int padId);
    void removed(int padId);
    // A control of a controller changed; sends the key changes it makes.
    void change(int padId, platform::PadControl control, double value, const KeyBindings& keys);
    // Switches what the controls mean. Keys held in the old mode are let go; in a race, steering,
    // throttle and brake still held are pressed again, so a held trigger goes on accelerating
    // after a pause; any other control held through the change must be let go before it counts.
    void setMode(Mode mode, const KeyBindings& keys);

    int playingPad() const { return playing_; }  // -1: none yet
    bool connected() const { return !connected_.empty(); }
    // The key codes the controller holds down now.
    const std::set<int>& heldKeys() const { return held_; }

private:
    void update(const KeyBindings& keys);
    std::set<int> wantedKeys(const KeyBindings& keys) const;
    bool moves(platform::PadControl control, double value) const;

    KeySink sink_;
    Mode mode_ = Mode::Menu;
    std::set<int> connected_;
    int playing_ = -1;
    std::array<double, static_cast<std::size_t>(platform::PadButton::Count)> buttons_{};
    std::array<double, static_cast<std::size_t>(platform::PadAxis::Count)> axes_{};
    std::set<int> held_;
};

}  // namespace game
