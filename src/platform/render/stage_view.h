#pragma once

#include "platform/display/geometry.h"
#include "platform/display/stage.h"

namespace platform {

// The part of the stage an output shows: the whole 640x480 stage in a window, the stage's source
// rect in full screen. An empty source rect means the whole stage.
inline Rect shownStageRect(DisplayState state, const Rect& fullScreenSource) {
    const Rect whole{0, 0, Stage::kWidth, Stage::kHeight};
    if (state != DisplayState::FullScreen || fullScreenSource.empty()) return whole;
    return fullScreenSource;
}

// Stage units to output pixels: `shown` is stretched over the whole output, x and y independently
// (exact fit, no letterbox), so 640x480 in a 960x720 window is a uniform 1.5x and in 1920x1080 it
// is 3x by 2.25x.
inline Affine stageToOutput(double outputWidth, double outputHeight, const Rect& shown) {
    const Rect r = shown.empty() ? Rect{0, 0, Stage::kWidth, Stage::kHeight} : shown;
    const double sx = outputWidth / r.width;
    const double sy = outputHeight / r.height;
    return {sx, 0, 0, sy, -r.x * sx, -r.y * sy};
}

// The stage point under an output pixel position (the inverse of stageToOutput). An output of no
// size maps everything to the shown rect's origin instead of dividing by zero.
inline Point outputToStage(Point output, double outputWidth, double outputHeight, const Rect& shown) {
    const Rect r = shown.empty() ? Rect{0, 0, Stage::kWidth, Stage::kHeight} : shown;
    if (outputWidth <= 0 || outputHeight <= 0) return {r.x, r.y};
    return {r.x + output.x * r.width / outputWidth, r.y + output.y * r.height / outputHeight};
}

}  // namespace platform
