// Heap allocations of a whole race in slot 10, ridden by the autopilot from the countdown to the
// results, sound included: the engine loop switches, effects and music go to a device that keeps
// its channel handles in a pool as the window's mixer device does. Target: AllocsPerSteadyFrame
// (every frame from two seconds after the start to the finish) is 0.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "platform/assets/clip_library.h"
#include "platform/media/audio.h"
#include "platform/runtime.h"
#include "platform/services/local_ad_service.h"
#include "race/autopilot.h"
#include "shell/game.h"
#include "support/game_art.h"
#include "support/allocation_counter.h"
#include "support/pooled_audio.h"

namespace {


game::GhostRun recordedRun();

// What rides the race beside the rider.
enum class Riders { Rivals, RivalsAndGhost, TimeTrialWithTwoGhosts };

// A whole race on slot 10 with the autopilot; with a ghost it rides too (the autopilot's own run,
// recorded in a first race); a time trial has no rivals and that run as both of its ghosts.
void wholeRaceAllocations(benchmark::State& state, Riders riders) {
    const bool ghost = riders != Riders::Rivals;
    for (auto _ : state) {
        platform::Runtime runtime{platform::Clock::Mode::Virtual, bench::gameArt(), 1};
        bench::PooledAudio audio;
        platform::LocalAdService ads;
        game::Game game{runtime, audio, ads};
        game.track.timeTrial = riders == Riders::TimeTrialWithTwoGhosts;
        game.setupRaceWithoutMenus(10);
        if (ghost) game.showGhost(game::GhostKind::Best, recordedRun());
        if (game.track.timeTrial) game.showGhost(game::GhostKind::Imported, recordedRun());
        game::Autopilot autopilot(game);

        const game::RacePhase& phase = game.race.racePhase;
        long frames = 0, steadyFrames = 0;
        std::size_t steadyAllocations = 0;
        const std::size_t raceStart = bench::allocationCount();
        long racingFrames = 0;
        while (frames < 30L * 60 * 5 && phase != game::RacePhase::Results) {
            autopilot.drive(runtime.stage());
            const bool racing = phase == game::RacePhase::Race;
            const std::size_t before = bench::allocationCount();
            runtime.step();
            ++frames;
            if (racing && phase == game::RacePhase::Race && ++racingFrames > 60) {
                steadyAllocations += bench::allocationCount() - before;
                ++steadyFrames;
            }
        }
        state.counters["Frames"] = static_cast<double>(frames);
        state.counters["SteadyFrames"] = static_cast<double>(steadyFrames);
        state.counters["AllocsPerSteadyFrame"] =
            steadyFrames ? static_cast<double>(steadyAllocations) / static_cast<double>(steadyFrames) : -1;
        state.counters["AllocsPerFrame"] =
            static_cast<double>(bench::allocationCount() - raceStart) / static_cast<double>(frames);
        state.counters["EngineSwitches"] = static_cast<double>(audio.engineSwitches);
        state.counters["Plays"] = static_cast<double>(audio.plays);
        if (ghost) state.counters["GhostFramesShown"] = static_cast<double>(game.ghosts.frame);
    }
}

// The autopilot's run of slot 10, recorded once.
game::GhostRun recordedRun() {
    static const game::GhostRun run = [] {
        platform::Runtime runtime{platform::Clock::Mode::Virtual, bench::gameArt(), 2};
        bench::PooledAudio audio;
        platform::LocalAdService ads;
        game::Game game{runtime, audio, ads};
        game.setupRaceWithoutMenus(10);
        game::Autopilot autopilot(game);
        for (long frame = 0; frame < 30L * 60 * 5 && game.race.racePhase != game::RacePhase::Results; ++frame) {
            autopilot.drive(runtime.stage());
            runtime.step();
        }
        return game.ghosts.recording;
    }();
    return run;
}

void BM_WholeRaceAllocations(benchmark::State& state) { wholeRaceAllocations(state, Riders::Rivals); }
void BM_WholeRaceAllocationsWithGhost(benchmark::State& state) { wholeRaceAllocations(state, Riders::RivalsAndGhost); }
void BM_WholeTimeTrialAllocationsWithTwoGhosts(benchmark::State& state) {
    wholeRaceAllocations(state, Riders::TimeTrialWithTwoGhosts);
}
BENCHMARK(BM_WholeRaceAllocationsWithGhost)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WholeTimeTrialAllocationsWithTwoGhosts)->Iterations(1)->Unit(benchmark::kMillisecond);

BENCHMARK(BM_WholeRaceAllocations)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
