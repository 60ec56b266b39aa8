#pragma once

#include <memory>

#include "platform/display/clip.h"
#include "platform/display/listener_group.h"

namespace game {

// The pause panel while a race is paused: its buttons' and sliders' handlers, a volume slider's
// drag in progress, and which of the race's smaller timers pausing stopped (resuming restarts
// exactly those).
struct PausePanel {
    std::shared_ptr<platform::Clip> clip;
    platform::ListenerGroup handlers;

    // A press on a volume slider until its release anywhere: the release on the stage and the
    // moves over the slider.
    struct SliderDrag {
        bool active = false;
        bool music = false;
        std::weak_ptr<platform::DisplayObject> slider;
        platform::ListenerGroup handlers;
    };
    SliderDrag sliderDrag;

    bool topSpeedTimerWasRunning = false;
    bool offRoadTimerWasRunning = false;
    bool nitroTimerWasRunning = false;

    explicit operator bool() const { return clip != nullptr; }
};

}  // namespace game
