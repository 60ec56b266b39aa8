#include "ink_pieces.h"

#include <algorithm>

namespace artc {

namespace {

bool drawnNear(const RasterImage& image, int x0, int y0, int x1, int y1) {
    x0 = std::max(x0 - kInkMargin, 0);
    y0 = std::max(y0 - kInkMargin, 0);
    x1 = std::min(x1 + kInkMargin, image.width);
    y1 = std::min(y1 + kInkMargin, image.height);
    for (int y = y0; y < y1; ++y) {
        const std::uint32_t* row = image.pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width);
        for (int x = x0; x < x1; ++x)
            if ((row[x] >> 24) != 0) return true;
    }
    return false;
}

// A run of kept cells in one row band: columns [first, last] over cell rows [top, bottom].
struct Run {
    int first, last, top, bottom;
};

}  // namespace

std::vector<Box> inkPieces(const RasterImage& image) {
    if (image.width <= 0 || image.height <= 0) return {};
    const int columns = (image.width + kInkCell - 1) / kInkCell;
    const int rows = (image.height + kInkCell - 1) / kInkCell;
    if (columns * rows < 4) return {};  // too small to be worth cutting

    std::vector<Run> finished, open;
    long keptCells = 0;
    for (int cy = 0; cy < rows; ++cy) {
        std::vector<Run> current;
        for (int cx = 0; cx < columns; ++cx) {
            const bool kept = drawnNear(image, cx * kInkCell, cy * kInkCell, (cx + 1) * kInkCell, (cy + 1) * kInkCell);
            if (!kept) continue;
            ++keptCells;
            if (!current.empty() && current.back().last == cx - 1) current.back().last = cx;
            else current.push_back({cx, cx, cy, cy});
        }
        // A run equal to one of the row above continues it downwards.
        std::vector<Run> next;
        for (Run run : current) {
            const auto same = std::find_if(open.begin(), open.end(), [&](const Run& o) { return o.first == run.first && o.last == run.last; });
            if (same != open.end()) {
                run.top = same->top;
                open.erase(same);
            }
            next.push_back(run);
        }
        finished.insert(finished.end(), open.begin(), open.end());
        open = std::move(next);
    }
    finished.insert(finished.end(), open.begin(), open.end());

    const double keptFraction = static_cast<double>(keptCells) / (static_cast<double>(columns) * rows);
    if (finished.empty() || keptFraction > kMostKeptFraction || finished.size() > kMostPieces) return {};
    std::vector<Box> pieces;
    const double w = image.width, h = image.height;
    for (const Run& run : finished) {
        const double x0 = run.first * kInkCell, x1 = std::min((run.last + 1) * kInkCell, image.width);
        const double y0 = run.top * kInkCell, y1 = std::min((run.bottom + 1) * kInkCell, image.height);
        pieces.push_back({x0 / w, y0 / h, (x1 - x0) / w, (y1 - y0) / h});
    }
    return pieces;
}

}  // namespace artc
