#pragma once

#include <memory>
#include <utility>

#include "platform/display/clip.h"
#include "platform/display/listener_group.h"
#include "shell/pause_panel.h"

namespace game {

// The settings panel over the main menu, from its opening until it closes: the pause panel's
// option rows, volume sliders and controls button, worked by the same operations, and a done
// button. Its handlers go with it.
struct SettingsPanelState {
    std::shared_ptr<platform::Clip> clip;
    platform::ListenerGroup handlers;
    PausePanel::SliderDrag sliderDrag;          // a volume slider pressed, until the release
    std::pair<double, double> levelsAtOpen{};  // effects and music, to save only a change
};

}  // namespace game
