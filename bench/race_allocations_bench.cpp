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
#include "support/allocation_counter.h"

namespace {

std::shared_ptr<const platform::ClipLibrary> gameArt() {
    static std::shared_ptr<const platform::ClipLibrary> library = [] {
        std::string error;
        auto loaded = platform::ClipLibrary::load(GAME_ART_DIR, error);
        if (!loaded) throw std::runtime_error(error);
        return std::make_shared<const platform::ClipLibrary>(std::move(*loaded));
    }();
    return library;
}

// Plays nothing; counts what it is asked to play and reuses a handle once nobody else holds it.
class CountingAudio final : public platform::AudioDevice {
public:
    // As many handles as the mixer has channels, made up front like the mixer device's.
    CountingAudio() {
        for (int i = 0; i < 16; ++i) handles_.push_back(std::make_shared<Channel>());
    }

    std::shared_ptr<platform::AudioChannel> play(std::string_view cue, double, int, double) override {
        ++plays;
        if (cue.starts_with("Engine")) ++engineSwitches;
        for (const auto& handle : handles_)
            if (handle.use_count() == 1) return handle;
        handles_.push_back(std::make_shared<Channel>());
        return handles_.back();
    }
    void setMasterVolume(double) override {}
    void addEffect(std::string_view, std::vector<std::int16_t>) override {}
    void addMusic(std::string_view, const std::string&) override {}
    void registerMusic(std::string_view, const std::string&) override {}
    void loadMusic(std::string_view) override {}
    void releaseMusic(std::string_view) override {}

    long plays = 0;
    long engineSwitches = 0;

private:
    struct Channel final : platform::AudioChannel {
        void stop() override {}
        void setVolume(double) override {}
        bool playing() const override { return true; }
    };
    std::vector<std::shared_ptr<Channel>> handles_;
};

void BM_WholeRaceAllocations(benchmark::State& state) {
    for (auto _ : state) {
        platform::Runtime runtime{platform::Clock::Mode::Virtual, gameArt(), 1};
        CountingAudio audio;
        platform::LocalAdService ads;
        game::Game game{runtime, audio, ads};
        game.startWithoutMenus();
        game.track.currentTrack = 10;
        game.career.firstRaceHelpPending = false;
        game.loadTrackData();
        game.setupRace();
        game::Autopilot autopilot(game);

        const std::string& phase = game.race.racePhase;
        long frames = 0, steadyFrames = 0;
        std::size_t steadyAllocations = 0;
        const std::size_t raceStart = bench::allocationCount();
        long racingFrames = 0;
        while (frames < 30L * 60 * 5 && phase != "results") {
            autopilot.drive(runtime.stage());
            const bool racing = phase == "race";
            const std::size_t before = bench::allocationCount();
            runtime.step();
            ++frames;
            if (racing && phase == "race" && ++racingFrames > 60) {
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
    }
}
BENCHMARK(BM_WholeRaceAllocations)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
