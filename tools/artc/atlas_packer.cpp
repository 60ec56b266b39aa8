/*
 * Arranges images on atlas pages and writes the pages as PNG files. packAtlas works on sizes
 * alone: it sorts the images, tries each on the open pages in order of creation and opens another
 * page when none has room. writeAtlasPages then copies the pixels to the places in that layout, so
 * it needs the same image list in the same order. Worker threads compose and encode the pages, and
 * the calling thread throws the first error after joining them.
 */
#include "atlas_packer.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <numeric>
#include <thread>

#include <cairo.h>

#include "art_error.h"
#include "page_png.h"

namespace artc {

namespace {

// Skyline of one page: the top edge of what is packed so far, as segments from left to right.
class Skyline {
public:
    // The page starts as one floor segment at height 0. The segments stay sorted by x, without
    // gaps, and together span the full width; place and raise both depend on that.
    explicit Skyline(int size) : size_(size), segments_{{0, 0, size}} {}

    // Bottom-left placement: the lowest spot for a w x h cell (ties: leftmost). False when the
    // page has no room for it.
    bool place(int w, int h, int& outX, int& outY) {
        // One more than the page size means no spot yet, as an accepted y is at most size_.
        int bestY = size_ + 1, bestX = 0;
        std::size_t bestIndex = 0;
        for (std::size_t i = 0; i < segments_.size(); ++i) {
            const int x = segments_[i].x;
            // Segments run left to right, so once a cell sticks out of the page the later starts
            // do too. The check also keeps the inner loop inside the list, since the segments
            // reach as far as size_.
            if (x + w > size_) break;
            // The cell rests on the highest segment below it. Over segments 10 and 20 wide at
            // heights 5 and 8, a cell 15 wide starting at the first one gets y = 8, with covered
            // going 10, then 30.
            int y = 0, covered = 0;
            for (std::size_t j = i; covered < w; ++j) {
                y = std::max(y, segments_[j].y);
                covered += segments_[j].width;
            }
            if (y + h <= size_ && y < bestY) {
                bestY = y;
                bestX = x;
                bestIndex = i;
            }
        }
        if (bestY > size_) return false;
        raise(bestIndex, bestX, bestY + h, w);
        outX = bestX;
        outY = bestY;
        usedWidth_ = std::max(usedWidth_, bestX + w);
        usedHeight_ = std::max(usedHeight_, bestY + h);
        return true;
    }

    int usedWidth() const { return usedWidth_; }
    int usedHeight() const { return usedHeight_; }

private:
    struct Segment {
        int x, y, width;
    };

    // Replaces the skyline over [x, x + w) with one segment at height `top`.
    void raise(std::size_t first, int x, int top, int w) {
        // `first` must be the segment that starts at x. Raising x = 0, w = 30 to 20 on an empty
        // page of 100 turns {0, 0, 100} into {0, 20, 30} and {30, 0, 70}.
        std::size_t last = first;
        int end = x + w;
        while (last < segments_.size() && segments_[last].x < end) ++last;
        // The last covered segment may stick out to the right: keep its remainder.
        const Segment& tail = segments_[last - 1];
        const int tailEnd = tail.x + tail.width;
        // Built before the erase below, which would leave the reference `tail` dangling.
        std::vector<Segment> replacement{{x, top, w}};
        if (tailEnd > end) replacement.push_back({end, tail.y, tailEnd - end});
        segments_.erase(segments_.begin() + static_cast<std::ptrdiff_t>(first),
                        segments_.begin() + static_cast<std::ptrdiff_t>(last));
        segments_.insert(segments_.begin() + static_cast<std::ptrdiff_t>(first), replacement.begin(),
                         replacement.end());
        // Merge neighbours of equal height so the list stays short.
        for (std::size_t i = 1; i < segments_.size();) {
            // After a merge i stays put, so the widened segment is compared with its next
            // neighbour too.
            if (segments_[i].y == segments_[i - 1].y) {
                segments_[i - 1].width += segments_[i].width;
                segments_.erase(segments_.begin() + static_cast<std::ptrdiff_t>(i));
            } else {
                ++i;
            }
        }
    }

    int size_;
    std::vector<Segment> segments_;
    int usedWidth_ = 0, usedHeight_ = 0;
};

}  // namespace

AtlasLayout packAtlas(const std::vector<const RasterImage*>& images, int pageSize, int gap) {
    AtlasLayout layout;
    layout.placements.resize(images.size());

    std::vector<std::size_t> order(images.size());
    std::iota(order.begin(), order.end(), 0);
    // Equal sizes keep their input order, so the same input gives the same layout.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        if (images[a]->height != images[b]->height) return images[a]->height > images[b]->height;
        return images[a]->width > images[b]->width;
    });

    // Each image takes a cell `gap` larger than itself and sits `inset` into it.
    const int inset = gap / 2;
    // The page index is stored because oversized images also add to layout.pages, so positions in
    // the two lists can differ.
    std::vector<std::pair<std::size_t, Skyline>> open;  // (page index, its skyline)
    for (const std::size_t i : order) {
        const int cellW = images[i]->width + gap, cellH = images[i]->height + gap;
        // The gap counts here: with a page of 2048 and a gap of 2, an image 2047 wide makes a cell
        // of 2049 and gets its own page. That page is not added to `open`, so no other image joins
        // it.
        if (cellW > pageSize || cellH > pageSize) {
            layout.placements[i] = {static_cast<int>(layout.pages.size()), inset, inset};
            layout.pages.push_back({cellW, cellH});
            continue;
        }
        bool placed = false;
        int x = 0, y = 0;
        for (auto& [page, skyline] : open) {
            if (skyline.place(cellW, cellH, x, y)) {
                layout.placements[i] = {static_cast<int>(page), x + inset, y + inset};
                placed = true;
                break;
            }
        }
        if (!placed) {
            open.emplace_back(layout.pages.size(), Skyline(pageSize));
            // The size stays zero until the loop is over and the skyline knows its used extent.
            layout.pages.push_back({});
            // This cannot fail: the page is empty and the cell was checked against pageSize above.
            open.back().second.place(cellW, cellH, x, y);
            layout.placements[i] = {static_cast<int>(open.back().first), x + inset, y + inset};
        }
    }
    // The used extent is measured in cells, so the margin stays on the right and bottom as well. A
    // lone 10 x 10 image with a gap of 2 sits at (1, 1) on a 12 x 12 page.
    for (const auto& [page, skyline] : open) layout.pages[page] = {skyline.usedWidth(), skyline.usedHeight()};
    return layout;
}

void writeAtlasPages(const AtlasLayout& layout, const std::vector<const RasterImage*>& images,
                     const std::string& outDir) {
    struct SurfaceDeleter {
        void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
    };
    // Runs on a worker thread, where an escaping exception would end the program, so failures come
    // back as text and an empty string means success.
    const auto writePage = [&](std::size_t pageIndex) -> std::string {
        const AtlasLayout::Page& page = layout.pages[pageIndex];
        std::unique_ptr<cairo_surface_t, SurfaceDeleter> surface(
            cairo_image_surface_create(CAIRO_FORMAT_ARGB32, page.width, page.height));
        // Cairo reports a failed allocation through the surface's status, not through a null
        // pointer.
        if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) return "cannot allocate an atlas page";
        cairo_surface_flush(surface.get());
        unsigned char* data = cairo_image_surface_get_data(surface.get());
        const int stride = cairo_image_surface_get_stride(surface.get());
        for (std::size_t i = 0; i < images.size(); ++i) {
            const PagePlacement& at = layout.placements[i];
            if (static_cast<std::size_t>(at.page) != pageIndex) continue;
            const RasterImage& image = *images[i];
            // Copied row by row because image rows are packed at width * 4 bytes while page rows
            // are `stride` bytes apart.
            for (int y = 0; y < image.height; ++y)
                std::memcpy(
                    data + static_cast<std::ptrdiff_t>(at.y + y) * stride + static_cast<std::ptrdiff_t>(at.x) * 4,
                    image.pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width),
                    static_cast<std::size_t>(image.width) * 4);
        }
        StraightPage straight = straightFromPremultiplied(data, page.width, page.height, stride);
        bleedEdgeColour(straight, kEdgeBleed);
        return writePng(straight, outDir + "/page" + std::to_string(pageIndex) + ".png");
    };

    // PNG compression dominates; pages are independent.
    std::vector<std::string> errors(layout.pages.size());
    std::vector<std::thread> workers;
    // hardware_concurrency may return 0 when the count is unknown; the max keeps one worker in
    // that case.
    const std::size_t threads = std::max(1u, std::min<unsigned>(std::thread::hardware_concurrency(), 8u));
    for (std::size_t t = 0; t < threads && t < layout.pages.size(); ++t)
        workers.emplace_back([&, t] {
            // Pages are dealt out in turn: with 8 threads, worker 2 takes pages 2, 10, 18. Each
            // page has its own slot in `errors`, so no lock is needed.
            for (std::size_t p = t; p < layout.pages.size(); p += threads) errors[p] = writePage(p);
        });
    // The joins must come before `errors` is read, and a std::thread destroyed while still
    // joinable terminates the program.
    for (std::thread& w : workers) w.join();
    for (const std::string& e : errors)
        if (!e.empty()) throw ArtError(e);
}

}  // namespace artc
