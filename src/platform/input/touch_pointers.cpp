/*
 * Each change of a finger appends its finger event first, then a pointer event at the same point
 * unless the switch returns early; down_, in landing order, decides that.
 */
#include "platform/input/touch_pointers.h"

#include <algorithm>

namespace platform {

void TouchPointers::finger(Phase phase, std::int64_t id, Point stage, std::vector<InputEvent>& out) {
    using Kind = InputEvent::Kind;
    InputEvent finger;
    finger.kind = phase == Phase::Down ? Kind::FingerDown : phase == Phase::Up ? Kind::FingerUp : Kind::FingerMove;
    finger.stage = stage;
    finger.fingerId = id;
    out.push_back(finger);

    const auto known = std::find(down_.begin(), down_.end(), id);
    InputEvent pointer;
    pointer.stage = stage;
    pointer.touch = true;
    switch (phase) {
        case Phase::Down:
            // Erasing before the push keeps each id in the list once and makes this finger the
            // newest.
            if (known != down_.end()) down_.erase(known);  // a lift the device never reported
            down_.push_back(id);
            pointer.kind = Kind::PointerDown;
            break;
        case Phase::Move:
            // With 1 then 2 down, only 2 moves the pointer; after 2 lifts, back() is 1 again.
            if (down_.empty() || down_.back() != id) return;
            pointer.kind = Kind::PointerMove;
            break;
        case Phase::Up:
            if (known == down_.end()) return;  // its press was never seen
            down_.erase(known);
            pointer.kind = Kind::PointerUp;
            break;
    }
    out.push_back(pointer);
}

}  // namespace platform
