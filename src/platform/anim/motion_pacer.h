#pragma once

#include <deque>

#include "platform/anim/frame_pacer.h"

namespace platform {

// Presents between the game's fixed steps ("smooth" motion): when the next one is due at the
// display's refresh rate, and whether this machine keeps up with drawing that often.
//
// It keeps up while the presents of the last second cost on average at most 60 % of the refresh
// interval; once they cost more it does not, until a second of presents (then drawn once per
// step) costs at most 40 %, so that a machine near the line does not switch every second.
class MotionPacer {
public:
    static constexpr double kTooSlowShare = 0.6;
    static constexpr double kFastEnoughShare = 0.4;
    static constexpr double kWindowMs = 1000;

    explicit MotionPacer(double refreshMs) : refreshMs_(refreshMs) {}

    // The display's refresh interval, milliseconds (> 0); a change applies from the next present.
    void setRefreshMs(double refreshMs);
    double refreshMs() const { return refreshMs_; }

    // A present began at `startMs` and cost `costMs` (the work of drawing it, not a wait for the
    // display). Decides again once a second's presents have been seen.
    void presented(double startMs, double costMs);
    bool keepsUp() const { return keepsUp_; }

    // Whether a present between steps is due at `nowMs`, and how long until it is (>= 0).
    bool presentDue(double nowMs) const { return msUntilNextPresent(nowMs) <= 0; }
    double msUntilNextPresent(double nowMs) const;

private:
    struct Present {
        double startMs;
        double costMs;
    };
    double refreshMs_;
    std::deque<Present> recent_;  // the presents of the last second, oldest first
    double windowStartMs_ = -1;   // start of the second being measured; -1 before the first present
    double nextPresentMs_ = -1e300;  // when the next present is due
    bool keepsUp_ = true;
};

// What one pass of the window's loop presents, once it has stepped the frames it owed.
struct PresentChoice {
    bool present = false;
    bool betweenSteps = false;  // drawn between the two latest steps, `fraction` of the way
    double fraction = 1;
};

// Between steps (`drawBetweenSteps`: smooth motion is on and the last two frames were race steps)
// a present is due at every refresh, or when the window lost its pixels; otherwise as the frame
// pacer says (a new frame, lost pixels, the first pass).
PresentChoice choosePresent(FramePacer& frames, const MotionPacer& motion, double nowMs, int stepped, bool damaged,
                            bool drawBetweenSteps);

// How long a pass may wait for input before the next frame, or between steps the next present,
// is due.
double msUntilNextPass(const FramePacer& frames, const MotionPacer& motion, double nowMs, bool drawBetweenSteps);

}  // namespace platform
