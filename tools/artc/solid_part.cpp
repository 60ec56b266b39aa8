#include "solid_part.h"

#include <vector>

namespace artc {

std::optional<Box> solidPart(const RasterImage& image) {
    const int w = image.width, h = image.height;
    if (w < kLeastSolidSide || h < kLeastSolidSide) return std::nullopt;
    // Row by row, the height of the opaque column ending at each pixel; the largest rectangle
    // under that histogram is found with a stack of rising bars (each pixel pushed and popped once).
    std::vector<int> heights(static_cast<std::size_t>(w) + 1, 0);  // the extra bar of 0 empties the stack
    std::vector<int> rising;
    rising.reserve(static_cast<std::size_t>(w) + 1);
    long bestArea = 0;
    int bestX = 0, bestY = 0, bestW = 0, bestH = 0;
    for (int y = 0; y < h; ++y) {
        const std::uint32_t* row = image.pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(w);
        for (int x = 0; x < w; ++x) heights[static_cast<std::size_t>(x)] = (row[x] >> 24) == 255 ? heights[static_cast<std::size_t>(x)] + 1 : 0;
        rising.clear();
        for (int x = 0; x <= w; ++x) {
            while (!rising.empty() && heights[static_cast<std::size_t>(rising.back())] >= heights[static_cast<std::size_t>(x)]) {
                const int barHeight = heights[static_cast<std::size_t>(rising.back())];
                rising.pop_back();
                const int left = rising.empty() ? 0 : rising.back() + 1;
                const long area = static_cast<long>(barHeight) * (x - left);
                if (area > bestArea) {
                    bestArea = area;
                    bestX = left;
                    bestW = x - left;
                    bestH = barHeight;
                    bestY = y - barHeight + 1;
                }
            }
            rising.push_back(x);
        }
    }
    if (bestW < kLeastSolidSide || bestH < kLeastSolidSide ||
        static_cast<double>(bestArea) < kLeastSolidFraction * static_cast<double>(w) * h)
        return std::nullopt;
    return Box{static_cast<double>(bestX) / w, static_cast<double>(bestY) / h, static_cast<double>(bestW) / w,
               static_cast<double>(bestH) / h};
}

}  // namespace artc
