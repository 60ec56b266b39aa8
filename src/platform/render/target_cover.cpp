/*
 * Works out how to start a frame on a target that is redrawn whole: by clearing to the backdrop's
 * colour, by not clearing, or by clearing to black. frameClearOf tries backdropOf first, which
 * judges only the list's first item, and then coversTarget, which turns opaque items into
 * parallelograms and checks them against the target row by row. opaquePartOf tells that check how
 * much of an image may be counted. Nothing is stored between calls, and when neither test succeeds
 * the black clear stands.
 */
#include "platform/render/target_cover.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/assets/image_levels.h"

namespace platform {

namespace {

// A parallelogram on the target: corner p0 and its two edges, target pixels.
struct Cover {
    Point p0, du, dv;
    double area = 0;
};

// The pixel centres of row `y` (its centre line) inside the cover, as a range of pixel columns
// [first, last]; false when there are none.
bool rowOfCover(const Cover& c, double y, int width, int& first, int& last) {
    const double det = c.du.x * c.dv.y - c.du.y * c.dv.x;
    // The determinant is the cover's signed area. Near zero the edges are parallel or have no
    // length, so no pixel centre can count and the divisions below would blow up.
    if (std::abs(det) < 1e-12) return false;
    // (s, t) of the point (x, y), each affine in x: value = at0 + perX * x.
    const double dy = y - c.p0.y;
    const double sPerX = c.dv.y / det, s0 = (-c.p0.x * c.dv.y - dy * c.dv.x) / det;
    const double tPerX = -c.du.y / det, t0 = (dy * c.du.x + c.p0.x * c.du.y) / det;
    // The range starts practically unbounded; s and then t cut it down to the columns where both
    // lie in 0..1.
    double from = -1e18, to = 1e18;
    const auto within = [&](double at0, double perX) {
        // A coordinate that does not change along the row cannot bound x: it either admits the
        // whole row or rules it out.
        if (perX == 0) return at0 >= 0 && at0 <= 1;
        double a = (0 - at0) / perX, b = (1 - at0) / perX;
        // A negative slope meets 1 before 0, so the ends are put in order.
        if (a > b) std::swap(a, b);
        from = std::max(from, a);
        to = std::min(to, b);
        return true;
    };
    if (!within(s0, sPerX) || !within(t0, tPerX) || from > to) return false;
    // Column i has its centre at i + 0.5.
    first = static_cast<int>(std::max(std::ceil(from + kCoverMargin - 0.5), -1.0));
    // A cover from x = 0 to 10 gives ceil(-0.49) = 0 and floor(9.49) = 9, the ten columns whose
    // centres it holds. The limits -1 and width lie just outside the target, so clamping to them
    // loses no column.
    last = static_cast<int>(std::min(std::floor(to - kCoverMargin - 0.5), static_cast<double>(width)));
    return first <= last;
}

std::uint8_t alphaByte(double alpha) { return static_cast<std::uint8_t>(std::lround(std::clamp(alpha, 0.0, 1.0) * 255.0)); }

}  // namespace

bool coversTarget(const DrawList& list, std::span<const PageArt::Image> images, double atlasScale, const Affine& view,
                  int width, int height) {
    if (width <= 0 || height <= 0) return false;
    const std::size_t finest = finestImageLevel(atlasScale, std::max(std::hypot(view.a, view.b), std::hypot(view.c, view.d)));
    // The largest opaque items, largest first.
    std::array<Cover, kMaxCovers> covers{};
    std::size_t count = 0;
    // On a 640x480 target this is 300 pixels.
    const double leastArea = static_cast<double>(width) * height / 1024;  // smaller ones add too little
    for (const DrawItem& item : list.items) {
        if (item.kind == DrawItem::Kind::Text || item.clipCount != 0 || alphaByte(item.alpha) != 255 || item.rect.empty())
            continue;
        Rect part = item.rect;
        const Affine toTarget = view * item.transform;
        if (item.kind == DrawItem::Kind::Image) {
            if (item.imageId < 0 || static_cast<std::size_t>(item.imageId) >= images.size()) continue;
            const PageArt::Image& image = images[static_cast<std::size_t>(item.imageId)];
            if (image.solid.empty()) continue;
            const Point p0 = toTarget.apply({item.rect.x, item.rect.y});
            const Point p1 = toTarget.apply({item.rect.right(), item.rect.y});
            const Point p2 = toTarget.apply({item.rect.x, item.rect.bottom()});
            // The level follows from the drawn size of the whole image, not of its solid part. It
            // has to be known first, because a coarser level takes more off the solid part's
            // edges.
            const std::size_t level = imageLevelFor(image.source, image.levels.size(), std::hypot(p1.x - p0.x, p1.y - p0.y),
                                                    std::hypot(p2.x - p0.x, p2.y - p0.y), finest);
            part = opaquePartOf(image, item.rect, level);
            if (part.empty()) continue;
        }
        const Point p0 = toTarget.apply({part.x, part.y});
        const Point p1 = toTarget.apply({part.right(), part.y});
        const Point p2 = toTarget.apply({part.x, part.bottom()});
        Cover cover{p0, {p1.x - p0.x, p1.y - p0.y}, {p2.x - p0.x, p2.y - p0.y}};
        cover.area = std::abs(cover.du.x * cover.dv.y - cover.du.y * cover.dv.x);
        if (cover.area < leastArea) continue;
        // The array is kept sorted, so its last entry is the smallest and is the one to give way
        // once the array is full.
        if (count < covers.size()) {
            covers[count++] = cover;
        } else if (cover.area > covers[count - 1].area) {
            covers[count - 1] = cover;
        } else {
            continue;
        }
        std::sort(covers.begin(), covers.begin() + static_cast<std::ptrdiff_t>(count),
                  [](const Cover& a, const Cover& b) { return a.area > b.area; });
    }
    if (count == 0) return false;

    // Row by row, the columns the covers reach must join up from the first to the last.
    std::array<std::pair<int, int>, kMaxCovers> spans{};
    for (int row = 0; row < height; ++row) {
        std::size_t n = 0;
        for (std::size_t k = 0; k < count; ++k) {
            int first = 0, last = 0;
            if (rowOfCover(covers[k], row + 0.5, width, first, last)) spans[n++] = {first, last};
        }
        // Ordered by first column, the spans can be joined in a single pass.
        std::sort(spans.begin(), spans.begin() + static_cast<std::ptrdiff_t>(n));
        int next = 0;  // the first column not yet covered
        for (std::size_t k = 0; k < n && next < width; ++k) {
            // With spans 0..99 and 100..639, next goes 0, 100, 640 and the row is full. Had the
            // second begun at 101, column 100 would be a gap that no later span could fill, as
            // they start no earlier.
            if (spans[k].first > next) break;
            // A span lying within an earlier one must not move next back.
            next = std::max(next, spans[k].second + 1);
        }
        if (next < width) return false;
    }
    return true;
}

Rect opaquePartOf(const PageArt::Image& image, const Rect& rect, std::size_t level) {
    if (image.solid.empty() || image.source.width <= 0 || image.source.height <= 0) return {};
    // A texel and a half of that level, in the rect's own units.
    const double texels = 1.5 * std::ldexp(1.0, static_cast<int>(level));
    // Texels become local units through the rect's size: at level 1 the inset is 3 texels, so an
    // image 300 texels wide in a rect 100 wide loses 1 unit on each side.
    const double insetX = texels * rect.width / image.source.width;
    const double insetY = texels * rect.height / image.source.height;
    // The solid part is held as fractions of the image, so it is scaled by the rect; the inset
    // comes off both sides, hence twice from each size.
    const Rect part{rect.x + image.solid.x * rect.width + insetX, rect.y + image.solid.y * rect.height + insetY,
                    image.solid.width * rect.width - 2 * insetX, image.solid.height * rect.height - 2 * insetY};
    return part.empty() ? Rect{} : part;
}

FrameClear frameClearOf(const DrawList& list, std::span<const PageArt::Image> images, double atlasScale, const Affine& view,
                        int width, int height) {
    // The clear has already painted item 0, so drawing starts at item 1.
    if (const std::optional<Rgb> backdrop = backdropOf(list, view, width, height)) return {true, *backdrop, 1};
    if (coversTarget(list, images, atlasScale, view, width, height)) return {false, {0, 0, 0}, 0};
    return {};
}

std::optional<Rgb> backdropOf(const DrawList& list, const Affine& view, int width, int height) {
    if (list.items.empty() || width <= 0 || height <= 0) return std::nullopt;
    // Only the first item can become the clear, since anything before it would be wiped out.
    const DrawItem& item = list.items.front();
    if (item.kind != DrawItem::Kind::Rect || item.clipCount != 0 || alphaByte(item.alpha) != 255 || item.rect.empty())
        return std::nullopt;
    // Every corner of the target lies inside the drawn parallelogram: its (s, t) are in 0..1.
    const Affine toTarget = view * item.transform;
    const Affine fromTarget = toTarget.inverted();
    if (std::abs(toTarget.determinant()) < 1e-12) return std::nullopt;
    const Rect& r = item.rect;
    // Taken back to local units, the corners can be tested against a plain rect even when the item
    // is rotated. A parallelogram is convex, so holding all four corners means holding the whole
    // target.
    for (const Point corner : {Point{0, 0}, Point{double(width), 0}, Point{0, double(height)}, Point{double(width), double(height)}}) {
        const Point local = fromTarget.apply(corner);
        if (!r.contains(local)) return std::nullopt;
    }
    const ColorTransform& c = item.color;
    const std::uint8_t fill[3] = {item.fill.r, item.fill.g, item.fill.b};
    std::uint8_t out[3];
    // The clear bypasses the item's colour transform, so it is applied here: a fill of 200 with
    // mul 0.5 and add 20 becomes 120.
    for (int i = 0; i < 3; ++i) out[i] = static_cast<std::uint8_t>(std::lround(std::clamp(c.mul[i] * fill[i] + c.add[i], 0.0, 255.0)));
    return Rgb{out[0], out[1], out[2]};
}

}  // namespace platform
