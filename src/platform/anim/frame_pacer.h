#pragma once

namespace platform {

// The window's main loop in numbers: how many fixed game frames real time owes, whether the
// window must be drawn again, and how long the loop may sleep before the next frame is due.
//
// The game steps at Clock::kFrameMs while the display may refresh at any rate, so the window is
// drawn only when it would show something new: after a pass that stepped at least one frame,
// when the window was exposed or resized (its old pixels are gone), and on the first pass in any
// case. The first frame is due at once, so the first picture is the game's.
class FramePacer {
public:
    // A stall (a slow page load, a debugger) must not make the game run a burst of frames.
    static constexpr int kMaxFramesPerPass = 4;

    // The first frame is due at `startMs`.
    FramePacer(double frameMs, double startMs) : frameMs_(frameMs), nowMs_(startMs), nextDueMs_(startMs) {}

    // The frames owed at `nowMs` (real milliseconds, never decreasing), at most kMaxFramesPerPass.
    // The caller steps them and reports with `stepped`; time beyond the cap is dropped.
    int framesDue(double nowMs);

    // Called once a pass has stepped its frames: `stepped` is how many it ran (it may stop early),
    // `damaged` whether the window lost its pixels (exposed, resized, display state changed).
    // True when the pass must draw and present.
    bool shouldPresent(int stepped, bool damaged);

    // Milliseconds from `nowMs` until the next frame is due (>= 0): how long the loop may wait for
    // input before it has anything to do.
    double msUntilNextFrame(double nowMs) const;

    // How far real time at `nowMs` has gone from the latest frame's due time towards the next's,
    // 0..1: where a picture drawn now lies between the two latest frames.
    double fractionOfFrame(double nowMs) const;

private:
    double frameMs_;
    double nowMs_;      // latest time seen
    double nextDueMs_;  // when the next frame is owed
    bool presentedOnce_ = false;
};

}  // namespace platform
