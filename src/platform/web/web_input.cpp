#include "platform/web/web_input.h"

namespace platform {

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

void GamepadKeys::sample(int index, const State& s, std::vector<InputEvent>& out) {
    if (index < 0 || index >= static_cast<int>(held_.size())) return;
    constexpr double kStickDeadZone = 0.45;
    // In the order of kCodes: left, right, up, down, enter, space, escape.
    const std::array<bool, kKeys> now = {
        s.buttons[14] || s.stickX < -kStickDeadZone,
        s.buttons[15] || s.stickX > kStickDeadZone,
        s.buttons[12] || s.buttons[7] || s.stickY < -kStickDeadZone,
        s.buttons[13] || s.buttons[6] || s.stickY > kStickDeadZone,
        s.buttons[0],
        s.buttons[2] || s.buttons[3],
        s.buttons[9],
    };
    std::array<bool, kKeys>& held = held_[static_cast<std::size_t>(index)];
    for (int k = 0; k < kKeys; ++k) {
        if (now[static_cast<std::size_t>(k)] == held[static_cast<std::size_t>(k)]) continue;
        held[static_cast<std::size_t>(k)] = now[static_cast<std::size_t>(k)];
        out.push_back({now[static_cast<std::size_t>(k)] ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp, {}, kCodes[k],
                       AppKey::None});
    }
}

void GamepadKeys::release(int index, std::vector<InputEvent>& out) { sample(index, State{}, out); }

}  // namespace platform
