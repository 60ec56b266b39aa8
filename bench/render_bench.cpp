// Software rendering of a race-sized scene: 250 sprites and a few text fields in a display tree,
// flattened to a draw list and drawn at 640x480 by SDL's software renderer (the headless and
// fallback path). Reports the heap allocations of a warm frame (AllocsPerFrame, which must be 0).

#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "platform/assets/atlas.h"
#include "platform/sdl/offscreen_target.h"
#include "platform/sdl/sdl_handles.h"
#include "platform/display/clip.h"
#include "platform/display/draw_list.h"
#include "platform/display/shape.h"
#include "platform/display/text_field.h"
#include "support/allocation_counter.h"

using namespace platform;

namespace {

constexpr int kSprites = 250;
constexpr int kGroups = 25;  // clips of 10 sprites each, like roadside slices and rivals

// One atlas page of eight sprites, 2x art: round shapes with soft alpha edges, so blending runs
// over real coverage as it does with the game's art.
Atlas writeBenchAtlas() {
    const auto dir = std::filesystem::temp_directory_path() / ("motorcycle_render_bench_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    constexpr int kPage = 1024;
    SurfaceHandle page{SDL_CreateRGBSurfaceWithFormat(0, kPage, kPage, 32, SDL_PIXELFORMAT_ARGB8888)};
    SDL_LockSurface(page.get());
    Atlas atlas;
    const int sizes[] = {512, 256, 256, 128, 128, 96, 64, 64};
    int x = 0, y = 0, rowHeight = 0;
    for (int i = 0; i < 8; ++i) {
        const int s = sizes[i];
        if (x + s > kPage) {
            x = 0;
            y += rowHeight + 2;
            rowHeight = 0;
        }
        for (int py = 0; py < s; ++py) {
            auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(page->pixels) + (y + py) * page->pitch);
            for (int px = 0; px < s; ++px) {
                const double dx = (px + 0.5) / s * 2 - 1, dy = (py + 0.5) / s * 2 - 1;
                const double edge = std::clamp((1 - std::sqrt(dx * dx + dy * dy)) * s / 4, 0.0, 1.0);
                const auto a = static_cast<std::uint32_t>(edge * 255);
                const auto r = static_cast<std::uint32_t>(80 + 20 * i), g = static_cast<std::uint32_t>(255 * px / s),
                           b = static_cast<std::uint32_t>(255 * py / s);
                row[x + px] = (a << 24) | (r << 16) | (g << 8) | b;
            }
        }
        atlas.images.push_back({0, Rect{double(x), double(y), double(s), double(s)}, Rect{0, 0, s / 2.0, s / 2.0}});
        x += s + 2;
        rowHeight = std::max(rowHeight, s);
    }
    SDL_UnlockSurface(page.get());
    const std::string path = (dir / "page0.png").string();
    IMG_SavePNG(page.get(), path.c_str());
    atlas.pages.push_back({path, kPage, kPage});
    return atlas;
}

// A sky, then 25 clips of 10 sprites spread over the stage: a third of them turned, some tinted
// or brightened, some half transparent. Seeded, so every run draws the same scene.
std::shared_ptr<DisplayObject> buildScene(const Atlas& atlas) {
    std::mt19937 random(7);
    std::uniform_real_distribution<double> unit(0, 1);
    auto root = std::make_shared<DisplayObject>();
    auto sky = std::make_shared<Shape>();
    sky->fillRect({0, 0, 640, 240}, {90, 150, 220});
    sky->fillRect({0, 240, 640, 240}, {200, 170, 110});
    root->addChild(sky);
    for (int g = 0; g < kGroups; ++g) {
        auto group = std::make_shared<Clip>();
        group->setPosition(unit(random) * 640, 120 + unit(random) * 360);
        group->setScale(0.4 + unit(random) * 0.8);
        root->addChild(group);
        for (int i = 0; i < kSprites / kGroups; ++i) {
            const int id = static_cast<int>(random() % atlas.images.size());
            auto sprite = std::make_shared<ArtImage>(id, atlas.images[static_cast<std::size_t>(id)].local);
            sprite->setPosition(unit(random) * 200 - 100, unit(random) * 120 - 60);
            if (unit(random) < 0.33) sprite->setRotation(unit(random) * 360 - 180);
            if (unit(random) < 0.15) sprite->setTint({255, 40, 40}, 0.5);
            if (unit(random) < 0.10) sprite->setBrightness(1.6);
            if (unit(random) < 0.20) sprite->setAlpha(0.5);
            group->addChild(sprite);
        }
    }
    // HUD-like texts over the scene.
    const struct {
        const char* text;
        double x, y;
        TextAlign align;
    } texts[] = {{"182 km/h", 620, 460, TextAlign::Right}, {"3 / 10", 20, 40, TextAlign::Left},
                 {"01:23", 320, 40, TextAlign::Center}, {"COMBO x3", 320, 120, TextAlign::Center}};
    for (const auto& t : texts) {
        TextField::Style style;
        style.size = 28;
        style.bold = true;
        style.align = t.align;
        auto field = std::make_shared<TextField>(style, t.text);
        field->setPosition(t.x, t.y);
        root->addChild(field);
    }
    return root;
}

struct Scene {
    Atlas atlas = writeBenchAtlas();
    std::shared_ptr<DisplayObject> root = buildScene(atlas);
    std::unique_ptr<OffscreenTarget> target;

    Scene() {
        std::string error;
        target = OffscreenTarget::create(PageArt::fromAtlas(atlas), error);
        if (!target) std::fprintf(stderr, "render bench: %s\n", error.c_str());
    }
    // Pages load when first drawn, so the page file stays until the scene goes.
    ~Scene() {
        std::error_code ignored;
        std::filesystem::remove_all(std::filesystem::path(atlas.pages.front().path).parent_path(), ignored);
    }
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
};

void BM_SoftwareRender250Sprites(benchmark::State& state) {
    Scene scene;
    if (!scene.target) {
        state.SkipWithError("no offscreen target");
        return;
    }
    DrawListBuilder builder;
    DrawList list;
    builder.build(*scene.root, list);  // warm: list, vertex buffers and text textures reach size
    scene.target->render(list, RenderQuality::High);
    const std::size_t before = bench::allocationCount();
    for (auto _ : state) {
        builder.build(*scene.root, list);
        scene.target->render(list, RenderQuality::High);
        // Reading a pixel runs the queued drawing, so the frame is complete when timing stops.
        benchmark::DoNotOptimize(scene.target->pixel(320, 240));
    }
    state.counters["AllocsPerFrame"] =
        static_cast<double>(bench::allocationCount() - before) / static_cast<double>(state.iterations());
    state.counters["Items"] = static_cast<double>(list.items.size());
    if (const char* out = std::getenv("RENDER_BENCH_PNG")) {
        std::string error;
        if (!scene.target->savePng(out, error)) std::fprintf(stderr, "render bench: %s\n", error.c_str());
    }
}
BENCHMARK(BM_SoftwareRender250Sprites)->Unit(benchmark::kMillisecond);

}  // namespace
