#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace platform {

// The loading of the game's own package at start-up: a queue of jobs (decode an art page, make a
// sound), each weighing the bytes it brings in, worked off a few at a time between frames so
// that a preloader can be drawn and show real progress. Progress is loaded / total bytes; both
// only grow while jobs are queued, and `complete` holds once every queued job has run.
//
// A job may wait for something (a file still on its way): it runs once its `ready` test holds,
// and the jobs behind it wait with it, so the order stays the queue's. A job may also end its
// step (Then::Show): the first screen's art, so that the next present draws it before the slower
// jobs behind it run.
//
// Listeners hear `onProgress` after every step that ran a job and `onComplete` once, after the
// step that ran the last one. A job that throws is reported on stderr and counted as loaded: a
// missing sound or page must not keep the game behind its preloader.
class PackageLoader {
public:
    using Job = std::function<void()>;
    using Ready = std::function<bool()>;
    using ListenerId = std::uint64_t;
    enum class Then { GoOn, Show };

    // Queues a job of `bytes` bytes (0 is counted as 1, so every job moves the bar).
    void add(std::string what, std::uint64_t bytes, Job job, Ready ready = {}, Then then = Then::GoOn);

    // Runs queued jobs: always at least one when any is left, then more while less than
    // `budgetMs` milliseconds have passed since the step began (0: exactly one job) and the last
    // one did not end the step; none while the next one is not ready.
    void step(double budgetMs);
    // Runs every queued job now, ready or not (a job that cannot do its work reports it).
    void finishAll();

    std::uint64_t loadedBytes() const { return loaded_; }
    std::uint64_t totalBytes() const { return total_; }
    bool complete() const { return next_ == jobs_.size(); }

    ListenerId onProgress(std::function<void()> fn);
    ListenerId onComplete(std::function<void()> fn);
    void removeListener(ListenerId id);

private:
    struct Entry {
        std::string what;
        std::uint64_t bytes;
        Job job;
        Ready ready;
        Then then;
    };
    bool nextReady() const { return !jobs_[next_].ready || jobs_[next_].ready(); }
    struct Listener {
        ListenerId id;
        bool complete;  // a completion listener, else a progress listener
        std::function<void()> fn;
    };
    // Runs the next job; false when it ends the step.
    bool runNext();
    void notify(bool completion);

    std::vector<Entry> jobs_;
    std::size_t next_ = 0;
    std::uint64_t loaded_ = 0;
    std::uint64_t total_ = 0;
    std::vector<Listener> listeners_;
    ListenerId nextId_ = 1;
};

}  // namespace platform
