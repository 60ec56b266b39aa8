#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>

#include "platform/display/clip.h"
#include "platform/display/listener_group.h"
#include "platform/display/stage.h"
#include "shell/key_bindings.h"

namespace game {

// The on-screen race controls of a touch screen: steer left and right on the left side,
// accelerate, brake and nitro on the right, pause at the top (the `TouchControls` clip with the
// children touch_left, touch_right, touch_accelerate, touch_brake, touch_nitro, touch_pause).
// They are shown in every race once the run has seen a touch. Each finger presses the control
// under it and may slide onto another; any number of fingers at once. A control is held while at
// least one finger is on it, and holding it holds the first key of its role. A mouse works them
// too, as one more finger (but the pointer a finger makes is not counted twice).
class TouchControls {
public:
    using KeySink = std::function<void(int keyCode, bool down)>;
    static constexpr double kIdleAlpha = 0.5;
    static constexpr double kPressedAlpha = 0.85;
    // Extra reach around each control's drawn bounds, in stage pixels, for a thumb that lands
    // a little off.
    static constexpr double kReach = 10;

    explicit TouchControls(KeySink sink) : sink_(std::move(sink)) {}

    bool seen() const { return seen_; }
    void markSeen() { seen_ = true; }
    // Puts the controls into `layer` (made from `clip`); `remove` takes them off, letting go of
    // every finger. `keys` must outlive the controls.
    void show(std::shared_ptr<platform::Clip> clip, platform::DisplayObject& layer, platform::Stage& stage,
              const KeyBindings& keys);
    void remove();
    bool shown() const { return clip_ != nullptr; }
    const std::shared_ptr<platform::Clip>& clip() const { return clip_; }

    void fingerDown(std::int64_t id, platform::Point stagePoint, const KeyBindings& keys);
    void fingerMove(std::int64_t id, platform::Point stagePoint, const KeyBindings& keys);
    void fingerUp(std::int64_t id, const KeyBindings& keys);

    // Whether the role's control is held by some finger.
    bool held(RaceRole role) const;

private:
    static constexpr std::size_t kControls = 6;
    // The control under a stage point, or None.
    RaceRole controlAt(platform::Point stagePoint) const;
    void press(RaceRole role, const KeyBindings& keys);
    void release(RaceRole role, const KeyBindings& keys);

    KeySink sink_;
    bool seen_ = false;
    std::shared_ptr<platform::Clip> clip_;
    platform::ListenerGroup pointerPresses_;  // on each control
    platform::ListenerGroup pointerDrag_;     // on the stage while the mouse holds a control
    std::map<std::int64_t, RaceRole> fingers_;  // every finger on the screen, with its control
    std::array<int, kControls> holders_{};      // fingers on each control, by role
    std::array<int, kControls> sentKey_{};      // the key each held control pressed
};

}  // namespace game
