// Draw calls a race frame costs the browser: the batches (glBatchesOf) of the frames of slot 10
// ridden by the autopilot, from two seconds after the start, as a 640x480 canvas draws them.
// Software WebGL pays for every call (its threads meet at each), so fewer and larger calls are
// cheaper. Target: DrawCallsPerFrame at most 32. PlainCallsPerFrame: the calls whose images are
// shown as they are, drawn by the cheaper program that only samples. TrianglesPerFrame: what the
// calls draw; each costs software GL about as much as kTrianglePixels filled pixels.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "platform/display/draw_list.h"
#include "platform/media/audio.h"
#include "platform/render/draw_core.h"
#include "platform/render/target_cover.h"
#include "platform/runtime.h"
#include "platform/services/local_ad_service.h"
#include "platform/web/gl_vertices.h"
#include "race/autopilot.h"
#include "shell/game.h"
#include "support/game_art.h"

namespace {

constexpr int kWidth = 640, kHeight = 480;
constexpr long kWarmFrames = 60;
constexpr long kMeasuredFrames = 390;

// Pages at their manifest sizes, without pixels.
struct ManifestTextures final : platform::PageTextures {
    const platform::Atlas& atlas;
    explicit ManifestTextures(const platform::Atlas& a) : atlas(a) {}
    bool uploadPage(int index, int& width, int& height) override {
        width = atlas.pages[static_cast<std::size_t>(index)].width;
        height = atlas.pages[static_cast<std::size_t>(index)].height;
        return true;
    }
    void releasePage(int) override {}
};

void BM_RaceFrameDrawCalls(benchmark::State& state) {
    const platform::Atlas& atlas = bench::gameArt()->atlas();
    for (auto _ : state) {
        platform::Runtime runtime{platform::Clock::Mode::Virtual, bench::gameArt(), 1};
        platform::SilentAudio audio;
        platform::LocalAdService ads;
        game::Game game{runtime, audio, ads};
        game.setupRaceWithoutMenus(10);
        game::Autopilot autopilot(game);
        ManifestTextures textures(atlas);
        platform::DrawCore core(platform::PageArt::fromAtlas(atlas), textures);
        platform::DrawListBuilder builder;
        platform::DrawList list;
        platform::FrameGeometry frame;
        std::vector<platform::GlBatch> batches;
        const platform::Affine view{};

        long racing = 0, measured = 0;
        double calls = 0, most = 0, plain = 0, triangles = 0;
        for (long step = 0; step < 30L * 60 * 5 && measured < kMeasuredFrames; ++step) {
            autopilot.drive(runtime.stage());
            runtime.step();
            if (game.race.racePhase != game::RacePhase::Race || ++racing <= kWarmFrames) continue;
            builder.build(runtime.stage(), list);
            const platform::FrameClear start = platform::frameClearOf(list, core.art().images, core.art().scale, view, kWidth, kHeight);
            core.build(list, start.firstItem, view, kWidth, kHeight, nullptr, frame);
            core.pages().endDraw();
            platform::glBatchesOf(frame, list, batches);
            calls += static_cast<double>(batches.size());
            plain += static_cast<double>(std::count_if(batches.begin(), batches.end(), [](const platform::GlBatch& b) { return b.plain; }));
            most = std::max(most, static_cast<double>(batches.size()));
            triangles += static_cast<double>(frame.indices.size() / 3);
            ++measured;
        }
        if (measured == 0) {
            state.SkipWithError("the race never ran");
            return;
        }
        state.counters["DrawCallsPerFrame"] = calls / static_cast<double>(measured);
        state.counters["MostDrawCalls"] = most;
        state.counters["PlainCallsPerFrame"] = plain / static_cast<double>(measured);  // drawn by the program that only samples
        state.counters["TrianglesPerFrame"] = triangles / static_cast<double>(measured);
        state.counters["Runs"] = static_cast<double>(frame.runs.size());
    }
}
BENCHMARK(BM_RaceFrameDrawCalls)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
