#include "platform/anim/clock.h"

namespace platform {

Clock::Clock(Mode mode) : mode_(mode), origin_(std::chrono::steady_clock::now()) {}

double Clock::nowMs() const {
    if (mode_ == Mode::Virtual) {
        // Integer frames first, one division last: exact for every frame a run can reach.
        return static_cast<double>(frames_) * 1000.0 / kFramesPerSecond;
    }
    const auto elapsed = std::chrono::steady_clock::now() - origin_;
    return std::chrono::duration<double, std::milli>(elapsed).count();
}

}  // namespace platform
