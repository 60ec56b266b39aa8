#pragma once

#include <array>
#include <cstdint>

namespace game {

// Which of the game's occasional per-frame steps are on. A step switched on runs from the next
// frame on, never in the frame that switched it on (also when it was off and on again within
// that frame); one switched off does not run again, from that moment.
class FrameSteps {
public:
    enum Step { Loader, Intro, Race, ScreenChange, PickedFile, kStepCount };

    void on(Step step) { stamps_[step] = ++lastStamp_; }
    void off(Step step) { stamps_[step] = 0; }
    bool isOn(Step step) const { return stamps_[step] != 0; }
    // Whether `step` is on and has stayed on since `frameStart` was taken.
    bool due(Step step, const FrameSteps& frameStart) const {
        return stamps_[step] != 0 && stamps_[step] == frameStart.stamps_[step];
    }

private:
    std::array<std::uint64_t, kStepCount> stamps_{};  // 0 off, else the switch that turned it on
    std::uint64_t lastStamp_ = 0;
};

}  // namespace game
