// How much painting a race frame asks for: the stage area its draw list fills (transparent texels
// included) over the stage's own area, for a mid-race frame on slot 10 ("city1", with its rain),
// rivals in view. FillRatio counts the pieces as cut by their clip bands; FillRatioUncut the same
// frame as if nothing were cut. Also the draw list's build time; AllocsPerBuild must be 0.

#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>

#include "platform/assets/clip_library.h"
#include "platform/display/draw_list.h"
#include "platform/render/fill_area.h"
#include "platform/media/audio.h"
#include "platform/runtime.h"
#include "platform/services/local_ad_service.h"
#include "shell/game.h"
#include "support/game_art.h"
#include "support/allocation_counter.h"

namespace {

// Slot `slot` raced to the middle of its track, the rivals spread out ahead of the rider.
struct MidRace {
    platform::Runtime runtime{platform::Clock::Mode::Virtual, bench::gameArt(), 4};
    platform::SilentAudio audio;
    platform::LocalAdService ads;
    game::Game game{runtime, audio, ads};

    explicit MidRace(int slot) {
        game.setupRaceWithoutMenus(slot);
        game.countdownTimer.stop();
        game.startRace();
        game.rider.currentTile = static_cast<double>(game.track.trackCodes.size()) * 5 / 2;
        game.rider.speed = 0.6;
        for (int i = 0; i < 30; ++i) {
            const double strip = game.rider.currentTile * 10;
            for (std::size_t k = 0; k < game.scene.vehicles.size(); ++k)
                game.scene.vehicles[k]->currentTile = strip + 15 + 12.0 * static_cast<double>(k);
            runtime.step();
        }
        game.rider.speed = 0;  // hold the frame: every iteration measures the same picture
        runtime.step();
    }
};

void BM_FillAreaMidRace(benchmark::State& state) {
    MidRace race(static_cast<int>(state.range(0)));
    platform::DrawListBuilder builder;
    platform::DrawList list;
    builder.build(race.runtime.stage(), list);
    const std::size_t before = bench::allocationCount();
    double ratio = 0;
    for (auto _ : state) {
        builder.build(race.runtime.stage(), list);
        ratio = platform::fillRatio(list);
        benchmark::DoNotOptimize(ratio);
    }
    state.counters["AllocsPerBuild"] =
        static_cast<double>(bench::allocationCount() - before) / static_cast<double>(state.iterations());
    state.counters["FillRatio"] = ratio;
    state.counters["FillRatioUncut"] = platform::fillRatio(list, false);
    state.counters["Items"] = static_cast<double>(list.items.size());
    state.counters["VisibleRivals"] = static_cast<double>(race.game.scene.visibleVehicles.size());
}
BENCHMARK(BM_FillAreaMidRace)->Arg(10)->Arg(15)->Unit(benchmark::kMicrosecond);

}  // namespace
