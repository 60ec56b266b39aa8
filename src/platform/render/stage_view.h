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

// `source` grown on its shorter side, about its centre, to the output's shape: a 640x480 source
// on a 16:9 output becomes 853.3x480 from x = -106.7. An output of no size keeps the source.
inline Rect keptShape(const Rect& source, double outputWidth, double outputHeight) {
    if (outputWidth <= 0 || outputHeight <= 0 || source.empty()) return source;
    const double outputAspect = outputWidth / outputHeight;
    if (outputAspect > source.width / source.height) {
        const double width = source.height * outputAspect;
        return {source.x - (width - source.width) / 2, source.y, width, source.height};
    }
    const double height = source.width / outputAspect;
    return {source.x, source.y - (height - source.height) / 2, source.width, height};
}

// The part of the stage an output of this size shows under the stage's fit.
inline Rect shownStageRect(const Stage& stage, double outputWidth, double outputHeight) {
    const Rect source = shownStageRect(stage.displayState(), stage.fullScreenSourceRect());
    return stage.fit() == StageFit::KeepShape ? keptShape(source, outputWidth, outputHeight) : source;
}

// Stage units to output pixels: `shown` is laid over the whole output, x and y independently, so
// 640x480 in a 960x720 window is a uniform 1.5x, and stretched over 1920x1080 it is 3x by 2.25x
// (a kept shape's shown rect has the output's shape, so its scale is uniform).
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
