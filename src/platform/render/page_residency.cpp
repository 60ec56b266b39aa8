/*
 * Keeps a record per page of whether it has a texture and which draw last read it. Loads go
 * through use, whether they come from drawing, the queue or prepare, and textures are dropped
 * through release, so the flags stay in step with the backend. A draw runs beginDraw, then use for
 * its pages, then endDraw, which compares each page's last use with the draw counter.
 */
#include "platform/render/page_residency.h"

#include <algorithm>
#include <chrono>

#include "platform/assets/image_levels.h"
#include "platform/free_memory.h"

namespace platform {

PageResidency::PageResidency(std::size_t pageCount, PageTextures& textures) : textures_(textures), pages_(pageCount) {}

const PageResidency::Page* PageResidency::use(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= pages_.size()) return nullptr;
    State& state = pages_[static_cast<std::size_t>(index)];
    // Marked before the outcome is known, so even a page that can't be loaded yet counts as read
    // by this draw.
    state.lastUse = draws_;
    if (state.loaded) return &state.page;
    // A file still on its way leaves `failed` unset, so a later use tries again; only a failed
    // upload is final.
    if (state.failed || !textures_.pageHere(index)) return nullptr;
    state.failed = !textures_.uploadPage(index, state.page.width, state.page.height);
    state.loaded = !state.failed;
    return state.loaded ? &state.page : nullptr;
}

void PageResidency::release(State& state, std::size_t index) {
    textures_.releasePage(static_cast<int>(index));
    state.loaded = false;
    releasedAny_ = true;
}

void PageResidency::endDraw() {
    if (releaseUndrawn_) {
        releaseUndrawn_ = false;
        for (std::size_t i = 0; i < pages_.size(); ++i) {
            State& state = pages_[i];
            // A page made ready by prepare alone has no askedAhead mark, so it goes here unless
            // this draw read it.
            if (state.loaded && state.lastUse != draws_ && !state.askedAhead) release(state, i);
            // Cleared for every page, so one request protects a page through one swap only.
            state.askedAhead = false;
        }
    }
    // A page last read by draw 5 stays through draw 304 and goes at the end of draw 305. Being
    // asked for ahead doesn't exempt it.
    if (draws_ >= kReleaseAfterDraws)
        for (std::size_t i = 0; i < pages_.size(); ++i)
            if (pages_[i].loaded && pages_[i].lastUse + kReleaseAfterDraws <= draws_) release(pages_[i], i);
    if (releasedAny_) returnFreedMemory();
    releasedAny_ = false;
}

void PageResidency::askAhead(std::span<const PageArt::Image> images, std::span<const int> imageIds, std::size_t finest) {
    const auto want = [&](int index) {
        if (index < 0 || static_cast<std::size_t>(index) >= pages_.size()) return;
        State& state = pages_[static_cast<std::size_t>(index)];
        // Set before the early return, so that a page already loaded is also kept at the next
        // swap.
        state.askedAhead = true;
        if (state.loaded || state.failed) return;
        // Inserted at the front and taken from the back, so pages load in the order they were
        // asked for; the search keeps a page from being queued twice.
        if (std::find(loadQueue_.begin(), loadQueue_.end(), index) == loadQueue_.end())
            loadQueue_.insert(loadQueue_.begin(), index);
    };
    for (const int id : imageIds) {
        if (id < 0 || static_cast<std::size_t>(id) >= images.size()) continue;
        const PageArt::Image& image = images[static_cast<std::size_t>(id)];
        visitImagePages(image.page, image.levels, finest, want);
    }
}

std::size_t PageResidency::loadQueued(double budgetMs) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    bool first = true;
    while (!loadQueue_.empty()) {
        // Checked between pages, so a load is never cut short: with a budget of 4 ms and pages of
        // 3 ms, two load and the call takes 6 ms.
        if (!first && std::chrono::duration<double, std::milli>(Clock::now() - start).count() >= budgetMs) break;
        first = false;
        const int index = loadQueue_.back();
        // Removed whatever the result: a page that didn't load is not retried from the queue
        // unless it is asked for again.
        loadQueue_.pop_back();
        use(index);
    }
    return loadQueue_.size();
}

void PageResidency::prepare(std::span<const PageArt::Image> images, int index, std::size_t finest) {
    if (index < 0 || static_cast<std::size_t>(index) >= pages_.size()) return;
    if (finest == 0) {
        use(index);
        return;
    }
    // This target draws the page's images from their reduced copies: those pages are made ready
    // instead, and the full-detail page stays unloaded.
    std::vector<int> wanted;
    for (const PageArt::Image& image : images)
        if (image.page == index) visitImagePages(image.page, image.levels, finest, [&](int page) { wanted.push_back(page); });
    // Several images can share a page of reduced copies; sorting brings the repeats together so
    // that unique can drop them.
    std::sort(wanted.begin(), wanted.end());
    wanted.erase(std::unique(wanted.begin(), wanted.end()), wanted.end());
    for (const int page : wanted) use(page);
}

bool PageResidency::loaded(int index) const {
    return index >= 0 && static_cast<std::size_t>(index) < pages_.size() && pages_[static_cast<std::size_t>(index)].loaded;
}

std::size_t PageResidency::loadedPages() const {
    return static_cast<std::size_t>(std::count_if(pages_.begin(), pages_.end(), [](const State& s) { return s.loaded; }));
}

}  // namespace platform
