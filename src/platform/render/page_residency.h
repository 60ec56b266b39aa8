#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/render/page_art.h"

namespace platform {

// What a backend does with an art page's pixels: make a texture of them, and drop it.
class PageTextures {
public:
    virtual ~PageTextures() = default;
    // Decodes page `index` and makes its texture, setting its size in pixels; false (logged by the
    // backend) when it cannot.
    virtual bool uploadPage(int index, int& width, int& height) = 0;
    virtual void releasePage(int index) = 0;
    // Whether page `index`'s file is here to be decoded; false while it is still on its way (it
    // is then asked for, and the page is tried again at its next use).
    virtual bool pageHere(int /*index*/) { return true; }
};

// Which art pages have a texture, for every backend. A race needs a few of the atlas's many
// pages, so a page is loaded when first drawn from, or ahead of that on request (queued, then
// loaded within a time budget), and released when drawing no longer needs it:
//  - a page not drawn from in kReleaseAfterDraws draws (ten seconds of frames) goes: the art of a
//    race that has ended, a screen that has gone;
//  - after a swap of screens (releaseUndrawnAfterNextDraw), the next draw releases every page it
//    did not read and that was not asked for ahead (askAhead) since the last such release, loaded
//    or not: the next screen's art stays even when an earlier screen had loaded it already.
// After a release the heap is asked to return freed memory, as a page is megabytes of pixels.
// A page that fails to load is not tried again; its images are skipped. A page whose file has not
// arrived yet is skipped until it has.
class PageResidency {
public:
    static constexpr std::uint64_t kReleaseAfterDraws = 300;

    struct Page {
        int width = 0, height = 0;  // pixels, once loaded
    };

    // `textures` outlives the residency.
    PageResidency(std::size_t pageCount, PageTextures& textures);

    // A draw begins: the pages it uses (use) count as read by it.
    void beginDraw() { ++draws_; }
    // The page, loading it first when it has no texture; marked as read by the current draw (or,
    // between draws, the last one). Null when it is out of range or cannot be loaded.
    const Page* use(int index);
    // The draw has been handed to the backend: releases what the policy above lets go.
    void endDraw();

    // Queues the pages the images may be drawn from on a target whose finest level is `finest`
    // (visitImagePages), for loadQueued; marks them asked for ahead. Bad ids are skipped, loaded
    // pages are not queued again.
    void askAhead(std::span<const PageArt::Image> images, std::span<const int> imageIds, std::size_t finest);
    // Loads queued pages, one after another, until `budgetMs` has passed: at least one when any is
    // queued, so a budget smaller than a page still makes progress. Returns how many remain.
    std::size_t loadQueued(double budgetMs);
    // Loads now the pages that a target whose finest level is `finest` reads page `index`'s
    // images from (the page itself, or only its images' reduced copies). Out of range: nothing.
    void prepare(std::span<const PageArt::Image> images, int index, std::size_t finest);
    // See the class comment.
    void releaseUndrawnAfterNextDraw() { releaseUndrawn_ = true; }

    std::size_t pageCount() const { return pages_.size(); }
    bool loaded(int index) const;
    // Pages with a texture at the moment (for tests and diagnostics).
    std::size_t loadedPages() const;
    std::size_t queuedPages() const { return loadQueue_.size(); }

private:
    struct State {
        Page page;
        std::uint64_t lastUse = 0;  // the draw that last read it (or, loaded ahead, the one before)
        bool loaded = false;
        bool failed = false;       // could not be loaded
        bool askedAhead = false;   // asked for ahead since the last release at a swap
    };
    void release(State& state, std::size_t index);

    PageTextures& textures_;
    std::vector<State> pages_;
    std::vector<int> loadQueue_;  // next at the back
    std::uint64_t draws_ = 0;
    bool releaseUndrawn_ = false;
    bool releasedAny_ = false;
};

}  // namespace platform
