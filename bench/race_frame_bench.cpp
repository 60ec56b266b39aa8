// One race frame. Targets: the frame loop on the road alone (160 strips) at most 30 us; a full
// display frame with the nine rivals in view and their trails at most 100 us; no heap allocation
// once warm (the AllocsPerFrame counter must be 0).

#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>
#include <vector>

#include "platform/assets/clip_library.h"
#include "platform/media/audio.h"
#include "platform/runtime.h"
#include "platform/services/local_ad_service.h"
#include "shell/game.h"
#include "support/game_art.h"
#include "support/allocation_counter.h"

namespace {

struct RaceBench {
    platform::Runtime runtime{platform::Clock::Mode::Virtual, bench::gameArt(), 3};
    platform::SilentAudio audio;
    platform::LocalAdService ads;
    game::Game game{runtime, audio, ads};

    explicit RaceBench(int slot) {
        game.setupRaceWithoutMenus(slot);
        game.countdownTimer.stop();
        game.startRace();
        game.race.detailLevel = 4;
    }
};

void reportAllocations(benchmark::State& state, std::size_t before) {
    state.counters["AllocsPerFrame"] =
        static_cast<double>(bench::allocationCount() - before) / static_cast<double>(state.iterations());
}

// The road alone: no rivals on it, the rider cruising down the track.
void BM_RaceFrameRoad(benchmark::State& state) {
    RaceBench b(static_cast<int>(state.range(0)));
    b.game.scene.vehicles.clear();
    b.game.rider.currentTile = 200;
    for (int i = 0; i < 200; ++i) b.game.onRaceFrame();  // warm the pools
    const std::size_t before = bench::allocationCount();
    for (auto _ : state) {
        b.game.rider.speed = 0;  // stand still so every iteration draws the same stretch
        b.game.onRaceFrame();
    }
    reportAllocations(state, before);
    state.counters["Pieces"] = static_cast<double>(b.game.scene.stripLayer->numChildren());
}
BENCHMARK(BM_RaceFrameRoad)->Arg(1)->Arg(11)->Unit(benchmark::kMicrosecond);

// The road of BM_RaceFrameRoad on slot 11 without (0) and with (1) a ghost riding in view 30
// strips ahead. Target: the ghost costs at most 5 us a frame and allocates nothing.
void BM_RaceFrameGhost(benchmark::State& state) {
    RaceBench b(11);
    auto& g = b.game;
    g.scene.vehicles.clear();
    g.rider.currentTile = 200;
    if (state.range(0) == 1) {
        game::GhostRun run;
        run.slot = 11;
        for (int i = 0; i < 400; ++i) run.frames.push_back(game::GhostFrame::of(2030 + 0.01 * i, 20, 0, i % 13 - 6, i % 2 == 0));
        g.showGhost(game::GhostKind::Best, std::move(run));
    }
    for (int i = 0; i < 200; ++i) g.onRaceFrame();  // warm the pools
    const std::size_t before = bench::allocationCount();
    std::size_t shown = 0;
    for (auto _ : state) {
        g.rider.speed = 0;
        g.ghosts.frame = 100;  // the ghost's frame of the same stretch every iteration
        g.onRaceFrame();
        shown += g.ghosts.best.placed ? 1 : 0;
    }
    reportAllocations(state, before);
    state.counters["GhostShown"] = static_cast<double>(shown) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_RaceFrameGhost)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// A whole display frame (timers, tweens, clips, frame loop) with the nine rivals riding just
// ahead of the rider at its own pace, each leaving its dust trail.
void BM_RaceFrameWithRivals(benchmark::State& state) {
    RaceBench b(11);
    auto& g = b.game;
    // A straight road, so that no bend slows the rivals down and they stay in view.
    static const std::vector<int> straight = [] {
        std::vector<int> codes(8000, 5500);  // longer than the benchmark rides
        codes[1] = 55009;
        return codes;
    }();
    g.track.trackCodes = straight;
    // The rider coasts one step (0.0025) before it advances: the rivals keep exactly that pace.
    const double pace = (0.7 - 0.0025) / 1.4 * 10;
    for (auto& rival : g.scene.vehicles) {
        rival->aimedSpeed = rival->aimedSpeed_original = pace;
        rival->speed = pace;
    }
    g.rider.topSpeed = 200;
    g.rider.speed = 0.7;  // 5 strips per frame, the rivals' pace
    for (int i = 0; i < 120; ++i) {
        g.rider.speed = 0.7;
        b.runtime.step();
    }
    const std::size_t before = bench::allocationCount();
    std::size_t visible = 0;
    long frame = 0;
    for (auto _ : state) {
        if (++frame % 500 == 0) {
            // Bring the pack back around the rider now and then, outside the timing, so that
            // rounding in the positions never lets it ride out of view.
            state.PauseTiming();
            const double riderStrip = g.rider.currentTile * 10;
            for (std::size_t i = 0; i < g.scene.vehicles.size(); ++i)
                g.scene.vehicles[i]->currentTile = riderStrip + 20 + 10.0 * static_cast<double>(i);
            state.ResumeTiming();
        }
        g.rider.speed = 0.7;
        g.rider.keyAccelerate = false;
        b.runtime.step();
        visible += g.scene.visibleVehicles.size();
    }
    reportAllocations(state, before);
    state.counters["VisibleRivals"] = static_cast<double>(visible) / static_cast<double>(state.iterations());
    state.counters["Trails"] = static_cast<double>(g.scene.oneShotClips.size());
}
BENCHMARK(BM_RaceFrameWithRivals)->Unit(benchmark::kMicrosecond);

}  // namespace
