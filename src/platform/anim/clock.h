#pragma once

#include <chrono>
#include <cstdint>

namespace platform {

// The time that timers and tweens run on, in milliseconds since the clock was made.
//
// A real clock reads the monotonic system clock. A virtual clock counts whole frames of the fixed
// game step and reports frames * 1000 / 30 ms, computed from the integer count each time so that
// no error builds up: frame 30 is exactly 1000.0 ms, frame 9 exactly 300.0 ms. Headless runs use
// the virtual clock so that a race simulates as fast as the machine allows and every run is the
// same.
class Clock {
public:
    enum class Mode { Real, Virtual };

    // The fixed game step: frames per second and the length of one frame in milliseconds.
    static constexpr int kFramesPerSecond = 30;
    static constexpr double kFrameMs = 1000.0 / kFramesPerSecond;

    explicit Clock(Mode mode);
    static Clock makeReal() { return Clock(Mode::Real); }
    static Clock makeVirtual() { return Clock(Mode::Virtual); }

    Mode mode() const { return mode_; }

    // Milliseconds since creation; never decreases.
    double nowMs() const;

    // Called by the main loop once per game frame. Moves a virtual clock on by exactly one frame;
    // a real clock ignores it (it moves by itself). Both count the frames.
    void advanceFrame() { ++frames_; }

    // Game frames counted by advanceFrame since creation.
    std::int64_t frames() const { return frames_; }

private:
    Mode mode_;
    std::chrono::steady_clock::time_point origin_;
    std::int64_t frames_ = 0;
};

}  // namespace platform
