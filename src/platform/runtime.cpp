/*
 * Builds the services around one clock and moves them on together, a frame at a time.
 */
#include "platform/runtime.h"

namespace platform {

Runtime::Runtime(Clock::Mode clockMode, std::shared_ptr<const ClipLibrary> clips, std::uint64_t seed)
    : clock_(clockMode),
      timers_(clock_),
      tweener_(clock_),
      clips_(std::move(clips)),
      stage_(std::make_shared<Stage>()),
      random_(seed) {}

void Runtime::prefetchArt(const std::vector<std::string>& classNames) {
    // Images gather in prefetch_ over several calls until the backend empties it.
    for (const std::string& name : classNames) clips_->collectImages(name, prefetch_);
}

void Runtime::step(Loading loading) {
    if (loading == Loading::Do && !loader_.complete()) loader_.step(clock_.mode() == Clock::Mode::Virtual ? 0 : kLoadBudgetMs);
    clock_.advanceFrame();
    // Read after the clock has moved, so timers and tweens work with the same new time.
    const double now = clock_.nowMs();
    timers_.update(now);
    tweener_.update(now);
    stage_->tick();
}

}  // namespace platform
