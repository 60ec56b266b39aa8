// Pixels a race frame fills and texels it reads, measured from the draw list of slot 10 ridden by
// the autopilot, from two seconds after the start for the frames a window probe samples, as a
// 640x480 window draws it (a clear before a frame counted as one screen). Targets:
// ScreensPerFrame at most 2.5, TexelsPerPixel at most 4.
//
// FILL_BENCH_REPORT=FILE writes every image's share of the area over the measured frames (image
// id, pixels per frame) to FILE, largest first, to find what overdraws.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/assets/clip_library.h"
#include "platform/render/fill_coverage.h"
#include "platform/display/draw_list.h"
#include "platform/media/audio.h"
#include "platform/runtime.h"
#include "platform/services/local_ad_service.h"
#include "race/autopilot.h"
#include "shell/game.h"
#include "support/game_art.h"

namespace {

constexpr int kWidth = 640, kHeight = 480;
constexpr long kWarmFrames = 60;      // the start of the race, not measured
constexpr long kMeasuredFrames = 390;  // as many as a 450-frame window probe samples

// Pixels filled per kind of item ("image ID", "rect", "text"), summed over frames.
using FillByImage = std::map<std::string, double>;

void addByImage(const platform::DrawList& list, const std::vector<double>& perItem, FillByImage& byImage) {
    for (std::size_t i = 0; i < list.items.size(); ++i) {
        const platform::DrawItem& item = list.items[i];
        const std::string key = item.kind == platform::DrawItem::Kind::Image ? "image " + std::to_string(item.imageId)
                                : item.kind == platform::DrawItem::Kind::Rect ? "rect"
                                                                              : "text";
        byImage[key] += perItem[i];
    }
}

void writeReport(const char* path, const FillByImage& byImage, double frames) {
    std::vector<std::pair<std::string, double>> sorted(byImage.begin(), byImage.end());
    std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    if (FILE* out = std::fopen(path, "w")) {
        for (const auto& [key, pixels] : sorted) std::fprintf(out, "%s %.0f\n", key.c_str(), pixels / frames);
        std::fclose(out);
    }
}

void BM_RaceFrameFill(benchmark::State& state) {
    const platform::PageArt art = platform::PageArt::fromAtlas(bench::gameArt()->atlas());
    for (auto _ : state) {
        platform::Runtime runtime{platform::Clock::Mode::Virtual, bench::gameArt(), 1};
        platform::SilentAudio audio;
        platform::LocalAdService ads;
        game::Game game{runtime, audio, ads};
        game.setupRaceWithoutMenus(10);
        game::Autopilot autopilot(game);
        platform::DrawListBuilder builder;
        platform::DrawList list;
        std::vector<double> perItem;
        const char* reportPath = std::getenv("FILL_BENCH_REPORT");
        FillByImage byImage;
        const platform::Affine view{};  // a 640x480 window shows the stage at scale 1

        long racing = 0, measured = 0;
        platform::FillCoverage sum;
        for (long frame = 0; frame < 30L * 60 * 5 && measured < kMeasuredFrames; ++frame) {
            autopilot.drive(runtime.stage());
            runtime.step();
            if (game.race.racePhase != game::RacePhase::Race || ++racing <= kWarmFrames) continue;
            builder.build(runtime.stage(), list);
            const platform::FillCoverage frameFill = platform::measureFill(list, art, view, kWidth, kHeight, &perItem);
            sum.add(frameFill);
            if (reportPath) addByImage(list, perItem, byImage);
            ++measured;
        }
        if (measured == 0) {
            state.SkipWithError("the race never ran");
            return;
        }
        const double screen = kWidth * kHeight, frames = static_cast<double>(measured);
        state.counters["ScreensPerFrame"] = (sum.clears + sum.pixels() / screen) / frames;  // a clear: one screen
        state.counters["ClearedFrames"] = sum.clears / frames;
        state.counters["ImageScreens"] = sum.imagePixels / screen / frames;
        state.counters["RectScreens"] = sum.rectPixels / screen / frames;
        state.counters["TextScreens"] = sum.textPixels / screen / frames;
        state.counters["TexelsPerPixel"] = sum.texelsPerPixel();
        state.counters["Items"] = static_cast<double>(list.items.size());
        if (reportPath) writeReport(reportPath, byImage, static_cast<double>(measured));
    }
}
BENCHMARK(BM_RaceFrameFill)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
