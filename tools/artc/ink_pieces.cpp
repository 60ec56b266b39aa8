#include "ink_pieces.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace artc {

namespace {

// Counts of drawn pixels over any rectangle of an image in constant time: a summed-area table,
// entry (x, y) holding the drawn pixels of [0, x) x [0, y).
class DrawnCounts {
public:
    explicit DrawnCounts(const RasterImage& image)
        : width_(image.width), height_(image.height), sums_(static_cast<std::size_t>(width_ + 1) * static_cast<std::size_t>(height_ + 1)) {
        for (int y = 0; y < height_; ++y) {
            const std::uint32_t* row = image.pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width_);
            std::uint32_t inRow = 0;
            for (int x = 0; x < width_; ++x) {
                inRow += (row[x] >> 24) != 0 ? 1 : 0;
                at(x + 1, y + 1) = at(x + 1, y) + inRow;
            }
        }
    }

    // Whether any pixel within kInkMargin of [x0, x1) x [y0, y1) is drawn.
    bool drawnNear(int x0, int y0, int x1, int y1) const {
        x0 = std::max(x0 - kInkMargin, 0);
        y0 = std::max(y0 - kInkMargin, 0);
        x1 = std::min(x1 + kInkMargin, width_);
        y1 = std::min(y1 + kInkMargin, height_);
        return at(x1, y1) - at(x0, y1) - at(x1, y0) + at(x0, y0) != 0;
    }

private:
    std::uint32_t& at(int x, int y) { return sums_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_ + 1) + static_cast<std::size_t>(x)]; }
    std::uint32_t at(int x, int y) const { return sums_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_ + 1) + static_cast<std::size_t>(x)]; }

    int width_, height_;
    std::vector<std::uint32_t> sums_;
};

// A run of kept cells in one row band: columns [first, last] over cell rows [top, bottom].
struct Run {
    int first, last, top, bottom;
};

// The pieces one grid keeps and the pixels they hold together.
struct GridPieces {
    std::vector<Box> boxes;  // in pixels of the full-detail image
    double area = 0;
};

GridPieces piecesOnGrid(const DrawnCounts& drawn, int width, int height, InkCell cell) {
    const int columns = (width + cell.width - 1) / cell.width;
    const int rows = (height + cell.height - 1) / cell.height;
    std::vector<Run> finished, open;
    for (int cy = 0; cy < rows; ++cy) {
        std::vector<Run> current;
        for (int cx = 0; cx < columns; ++cx) {
            if (!drawn.drawnNear(cx * cell.width, cy * cell.height, (cx + 1) * cell.width, (cy + 1) * cell.height)) continue;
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
        if (finished.size() + open.size() > kMostPieces) return {};  // too many on this grid
    }
    finished.insert(finished.end(), open.begin(), open.end());

    GridPieces out;
    for (const Run& run : finished) {
        const double x0 = run.first * cell.width, x1 = std::min((run.last + 1) * cell.width, width);
        const double y0 = run.top * cell.height, y1 = std::min((run.bottom + 1) * cell.height, height);
        out.boxes.push_back({x0, y0, x1 - x0, y1 - y0});
        out.area += (x1 - x0) * (y1 - y0);
    }
    return out;
}

}  // namespace

std::vector<Box> inkPieces(const RasterImage& image) {
    if (image.width <= 0 || image.height <= 0) return {};
    const InkCell coarsest = kInkCells[0];
    const int coarseCells = ((image.width + coarsest.width - 1) / coarsest.width) * ((image.height + coarsest.height - 1) / coarsest.height);
    if (coarseCells < 4) return {};  // too small to be worth cutting

    const DrawnCounts drawn(image);
    GridPieces best;
    best.area = std::numeric_limits<double>::infinity();
    for (const InkCell cell : kInkCells) {
        GridPieces pieces = piecesOnGrid(drawn, image.width, image.height, cell);
        if (!pieces.boxes.empty() && pieces.area < best.area) best = std::move(pieces);
    }

    const double w = image.width, h = image.height;
    if (best.boxes.empty() || best.area > kMostKeptFraction * w * h) return {};
    std::vector<Box> fractions;
    for (const Box& box : best.boxes) fractions.push_back({box.x / w, box.y / h, box.width / w, box.height / h});
    return fractions;
}

}  // namespace artc
