/*
 * Works through the job queue in order and tells listeners about it. jobs_ is never shortened:
 * next_ marks the boundary between run and waiting entries, so the queue is complete when it
 * reaches the end. step runs jobs within a time budget, finishAll runs them regardless of
 * readiness, and both notify only after their batch.
 */
#include "platform/assets/package_loader.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <iostream>

namespace platform {

void PackageLoader::add(std::string what, std::uint64_t bytes, Job job, Ready ready, Then then) {
    bytes = std::max<std::uint64_t>(bytes, 1);
    total_ += bytes;
    jobs_.push_back({std::move(what), bytes, std::move(job), std::move(ready), then});
}

bool PackageLoader::runNext() {
    Entry& entry = jobs_[next_++];
    try {
        // An empty job is allowed and just adds its bytes to the progress.
        if (entry.job) entry.job();
    } catch (const std::exception& e) {
        std::cerr << "loading " << entry.what << " failed: " << e.what() << "\n";
    }
    entry.job = nullptr;  // what it captured is no longer needed
    entry.ready = nullptr;
    loaded_ += entry.bytes;
    return entry.then == Then::GoOn;
}

void PackageLoader::step(double budgetMs) {
    if (complete() || !nextReady()) return;
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    bool goOn = true;
    do goOn = runNext();
    // complete() must be tested before nextReady(), which indexes jobs_[next_]. The clock is read
    // only between jobs, so one long job can overrun the budget.
    while (goOn && !complete() && nextReady() &&
           std::chrono::duration<double, std::milli>(Clock::now() - start).count() < budgetMs);
    notify(false);
    // Tested again after the progress listeners, as one of them may have queued more work.
    if (complete()) notify(true);
}

void PackageLoader::finishAll() {
    if (complete()) return;
    while (!complete()) runNext();
    notify(false);
    notify(true);
}

PackageLoader::ListenerId PackageLoader::onProgress(std::function<void()> fn) {
    listeners_.push_back({nextId_, false, std::move(fn)});
    return nextId_++;
}

PackageLoader::ListenerId PackageLoader::onComplete(std::function<void()> fn) {
    listeners_.push_back({nextId_, true, std::move(fn)});
    return nextId_++;
}

void PackageLoader::removeListener(ListenerId id) {
    std::erase_if(listeners_, [id](const Listener& l) { return l.id == id; });
}

void PackageLoader::notify(bool completion) {
    // A listener may remove itself or others while it runs: call a copy of the matching ids.
    std::vector<ListenerId> ids;
    for (const Listener& l : listeners_)
        if (l.complete == completion) ids.push_back(l.id);
    for (ListenerId id : ids) {
        const auto it = std::find_if(listeners_.begin(), listeners_.end(), [id](const Listener& l) { return l.id == id; });
        // Removed by an earlier listener in this same round.
        if (it == listeners_.end()) continue;
        const auto fn = it->fn;  // the listener may remove itself
        fn();
    }
}

}  // namespace platform
