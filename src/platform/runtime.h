#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/anim/clock.h"
#include "platform/anim/timer.h"
#include "platform/anim/tweener.h"
#include "platform/assets/clip_library.h"
#include "platform/assets/downloads.h"
#include "platform/assets/package_loader.h"
#include "platform/display/stage.h"
#include "platform/random.h"

namespace platform {

// The services of the display runtime that the game uses, owned together so that they share one
// clock: the stage, the timers, the tweens, the clip library, the package loader and the random
// numbers. The main loop
// (or a test) calls `step` once per game frame.
class Runtime {
public:
    Runtime(Clock::Mode clockMode, std::shared_ptr<const ClipLibrary> clips, std::uint64_t seed);
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    Stage& stage() { return *stage_; }
    const std::shared_ptr<Stage>& stagePtr() const { return stage_; }
    Clock& clock() { return clock_; }
    TimerScheduler& timers() { return timers_; }
    Tweener& tweener() { return tweener_; }
    const ClipLibrary& clips() const { return *clips_; }
    Random& random() { return random_; }
    PackageLoader& loader() { return loader_; }
    // The data files that may still have to come over the network (in a browser); by default
    // every file is here.
    Downloads& downloads() { return *downloads_; }
    void setDownloads(std::unique_ptr<Downloads> downloads) { downloads_ = std::move(downloads); }

    // Asks for the art of these clip classes to be made ready ahead of its first draw (a race's
    // pieces while the race is set up): the window decodes their pages over the next frames,
    // a few milliseconds a frame, instead of all at once when they first show. Unknown names are
    // ignored; headless nothing is loaded.
    void prefetchArt(const std::vector<std::string>& classNames);
    // The images asked for since the last call, for the backend to load; the list is emptied.
    std::vector<int>& prefetchedImages() { return prefetch_; }

    // Says the screens have just been swapped (into a race, out of one): the art of the screens
    // that went need not stay loaded. True once per swap, for the main loop to pass on.
    void screensSwapped() { screensSwapped_ = true; }
    bool takeScreensSwapped() { return std::exchange(screensSwapped_, false); }

    // Milliseconds of loading work per frame on the real clock. On the virtual clock every frame
    // loads exactly one job, so headless runs take the same frames on every machine.
    static constexpr double kLoadBudgetMs = 12;

    // Whether a frame does its share of the queued loading work. The frames a window's pass steps
    // only to catch up with real time skip it: otherwise a slow job (a page decoded, a sound made)
    // puts the pass behind by more frames, each of which would start another job before the
    // picture is shown.
    enum class Loading { Do, Skip };

    // One game frame, in this order: queued loading work (unless skipped), the clock moves on by a
    // frame, due timer ticks fire, tweens move, playing clips advance and the stage's EnterFrame
    // listeners run.
    void step(Loading loading = Loading::Do);

private:
    Clock clock_;
    TimerScheduler timers_;
    Tweener tweener_;
    std::shared_ptr<const ClipLibrary> clips_;
    std::shared_ptr<Stage> stage_;
    Random random_;
    std::vector<int> prefetch_;
    bool screensSwapped_ = false;
    PackageLoader loader_;
    std::unique_ptr<Downloads> downloads_ = std::make_unique<LocalFiles>();
};

}  // namespace platform
