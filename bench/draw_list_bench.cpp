// Building the draw list of a 250-sprite tree. Target: at most 50 us, and no heap allocation once
// the list is warm (reported as the AllocsPerBuild counter, which must be 0).

#include <benchmark/benchmark.h>

#include <memory>

#include "platform/display/draw_list.h"
#include "platform/display/shape.h"
#include "platform/display/stage.h"
#include "support/allocation_counter.h"

namespace {

// 25 containers of 10 art images each, rotated, scaled and tinted at every level.
std::shared_ptr<platform::Stage> spriteTree() {
    auto stage = std::make_shared<platform::Stage>();
    for (int group = 0; group < 25; ++group) {
        auto holder = std::make_shared<platform::DisplayObject>();
        holder->setPosition(25.0 * group, 20);
        holder->setRotation(group * 7.0);
        holder->setScaleX(0.8 + group * 0.01);
        if (group % 3 == 0) holder->setTint({200, 40, 40}, 0.3);
        for (int i = 0; i < 10; ++i) {
            auto sprite = std::make_shared<platform::ArtImage>(i, platform::Rect{-16, -16, 32, 32});
            sprite->setPosition(i * 12.0, i * 9.0);
            sprite->setAlpha(0.5 + i * 0.05);
            holder->addChild(sprite);
        }
        stage->addChild(holder);
    }
    return stage;
}

void BM_BuildDrawList250(benchmark::State& state) {
    const auto stage = spriteTree();
    platform::DrawListBuilder builder;
    platform::DrawList list;
    builder.build(*stage, list);  // warm: the list reaches its size once
    const std::size_t before = bench::allocationCount();
    for (auto _ : state) {
        builder.build(*stage, list);
        benchmark::DoNotOptimize(list.items.data());
    }
    state.counters["AllocsPerBuild"] =
        static_cast<double>(bench::allocationCount() - before) / static_cast<double>(state.iterations());
    state.counters["Items"] = static_cast<double>(list.items.size());
}
BENCHMARK(BM_BuildDrawList250)->Unit(benchmark::kMicrosecond);

}  // namespace
