#pragma once

#include <cstdint>
#include <vector>

#include "platform/render/backend.h"

namespace platform {

// Turns the fingers of a touch screen into the input the game takes: every finger's own events
// (the race's touch controls follow each one) and pointer events for what can be pressed. Every
// finger that lands presses on its own and lifts on its own, so a thumb held on a race control
// never keeps another finger's tap from reaching a button. The pointer's moves follow the newest
// finger still down; the others only press and lift.
class TouchPointers {
public:
    enum class Phase { Down, Move, Up };

    // Appends the events for one finger's change at `stage` (stage coordinates).
    void finger(Phase phase, std::int64_t id, Point stage, std::vector<InputEvent>& out);

private:
    std::vector<std::int64_t> down_;  // the fingers on the glass, in the order they landed
};

}  // namespace platform
