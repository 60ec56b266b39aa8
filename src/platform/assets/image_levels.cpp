#include "platform/assets/image_levels.h"

#include <algorithm>
#include <cmath>

namespace platform {

std::size_t imageLevelFor(const Rect& source, std::size_t levels, double drawnWidth, double drawnHeight,
                          std::size_t finest) {
    if (levels == 0) return 0;
    finest = std::min(finest, levels);
    // Texels per target pixel along the axis that has fewest; each level halves it. The level
    // taken keeps at least one texel per pixel on that axis, so nothing gets blurrier than the
    // target can show, and reads at most two per pixel along each axis.
    const double density = std::min(drawnWidth > 0 ? source.width / drawnWidth : kNoDrawnSize,
                                     drawnHeight > 0 ? source.height / drawnHeight : kNoDrawnSize);
    if (!(density > 0)) return finest;  // also NaN
    const double steps = std::floor(std::log2(density) + kImageLevelTolerance);
    if (steps <= static_cast<double>(finest)) return finest;
    return static_cast<std::size_t>(std::min(steps, static_cast<double>(levels)));
}

std::size_t finestImageLevel(double atlasScale, double pixelsPerUnit) {
    if (!(atlasScale > 0) || !(pixelsPerUnit > 0)) return 0;
    const double steps = std::floor(std::log2(atlasScale / pixelsPerUnit) + kImageLevelTolerance);
    return steps < 1 ? 0 : static_cast<std::size_t>(std::min(steps, 16.0));
}

}  // namespace platform
