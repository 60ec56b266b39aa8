// From a key press to the first present that shows it: throttle on the speed readout, steer on
// the bike's lean (its pose and its shadow's turn with the bank). The window loop's own pacing
// (frames owed, presents once a step or at every refresh between steps) runs on a simulated 60 Hz
// display with vsync; a present takes 2 ms and shows at the next refresh after it. Each key press
// falls at a different moment of the step and of the refresh; a twin race, never pressed, tells
// which present first differs. Target: at most one race step plus one refresh (50 ms) in smooth
// motion; classic is today's loop. Counters: mean and worst milliseconds.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/anim/clock.h"
#include "platform/anim/frame_pacer.h"
#include "platform/anim/motion_pacer.h"
#include "platform/display/text_field.h"
#include "platform/media/audio.h"
#include "platform/runtime.h"
#include "platform/services/local_ad_service.h"
#include "race/autopilot.h"
#include "shell/game.h"
#include "support/game_art.h"

namespace {

constexpr double kRefreshMs = 1000.0 / 60;
constexpr double kPresentMs = 2;
constexpr int kUp = 38;
constexpr int kLeft = 37;

struct Twin {
    platform::Runtime runtime{platform::Clock::Mode::Virtual, bench::gameArt(), 5};
    platform::SilentAudio audio;
    platform::LocalAdService ads;
    game::Game game{runtime, audio, ads};

    // Slot 10 ridden by the autopilot for ten seconds, braked below 60 km/h, then every key let
    // go for a few frames: below 40 % of the top speed one step of throttle moves the readout by
    // more than a whole km/h, so what is measured is the loop, not the bike's pull.
    Twin() {
        game.setupRaceWithoutMenus(10);
        game::Autopilot autopilot(game);
        for (int i = 0; i < 300 + 120; ++i) {
            autopilot.drive(runtime.stage());
            runtime.step();
        }
        platform::Stage& stage = runtime.stage();
        for (const int key : {37, 38, 39, 40, 32}) stage.keyUp(key);
        stage.keyDown(40);
        for (int i = 0; i < 600 && game.rider.speed * 200 > 60; ++i) runtime.step();
        stage.keyUp(40);
        for (int i = 0; i < 5; ++i) runtime.step();
    }

    // What the present shows of the key's effect.
    std::string shown(bool steer, bool betweenSteps, double fraction) {
        const game::BetweenStepsPicture picture = game.poseForPresent(betweenSteps, fraction);
        if (!steer) {
            const auto speed = game.scene.raceLayer->child<platform::TextField>("speed_txt");
            return speed ? speed->text() : "";
        }
        const auto shadow = game.scene.playerBike->childByName("shadow");
        return game.scene.playerBike->currentLabel() + " " + std::to_string(shadow ? shadow->rotation() : 0) + " " +
               std::to_string(game.scene.worldLayer->rotation());
    }
};

// Milliseconds from a press at `pressMs` (0 = a step's due time) to the refresh that first shows it,
// with the display's refreshes at `vsyncPhaseMs` + k * refresh.
double latency(bool steer, bool smooth, double pressMs, double vsyncPhaseMs) {
    Twin pressed, control;
    const double start = 1000;  // the loop's first frame is due here
    platform::FramePacer frames(platform::Clock::kFrameMs, start);
    platform::MotionPacer motion(kRefreshMs);
    const double pressAt = start + 10 * platform::Clock::kFrameMs + pressMs;
    bool delivered = false;
    double now = start;
    for (int pass = 0; pass < 2000; ++pass) {
        if (!delivered && now >= pressAt) {
            pressed.runtime.stage().keyDown(steer ? kLeft : kUp);
            delivered = true;
        }
        const int due = frames.framesDue(now);
        for (int i = 0; i < due; ++i) {
            pressed.runtime.step();
            control.runtime.step();
        }
        const bool between = smooth && pressed.game.canDrawBetweenSteps();
        const platform::PresentChoice choice = platform::choosePresent(frames, motion, now, due, false, between);
        if (choice.present) {
            motion.presented(now, kPresentMs);
            const double refreshes = std::ceil((now + kPresentMs - vsyncPhaseMs) / kRefreshMs);
            const double shownAt = vsyncPhaseMs + refreshes * kRefreshMs;
            if (delivered && pressed.shown(steer, choice.betweenSteps, choice.fraction) !=
                                 control.shown(steer, choice.betweenSteps, choice.fraction))
                return shownAt - pressAt;
            now = shownAt;  // vsync holds the loop until the refresh
        }
        // Input wakes the loop at once.
        double next = now + platform::msUntilNextPass(frames, motion, now, choice.betweenSteps);
        if (!delivered) next = std::min(next, pressAt);
        now = std::max(next, now + 0.01);
    }
    return 1e9;
}

void measure(benchmark::State& state, bool steer, bool smooth) {
    double total = 0, worst = 0;
    int trials = 0;
    for (auto _ : state) {
        for (int p = 0; p < 6; ++p)
            for (int v = 0; v < 3; ++v) {
                const double ms = latency(steer, smooth, p * platform::Clock::kFrameMs / 6 + 0.3, v * kRefreshMs / 3 + 0.7);
                total += ms;
                worst = std::max(worst, ms);
                ++trials;
            }
    }
    state.counters["MeanMs"] = total / trials;
    state.counters["WorstMs"] = worst;
}

void BM_ThrottleToSpeedReadoutSmooth(benchmark::State& state) { measure(state, false, true); }
void BM_ThrottleToSpeedReadoutClassic(benchmark::State& state) { measure(state, false, false); }
void BM_SteerToLeanSmooth(benchmark::State& state) { measure(state, true, true); }
void BM_SteerToLeanClassic(benchmark::State& state) { measure(state, true, false); }
BENCHMARK(BM_ThrottleToSpeedReadoutSmooth)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ThrottleToSpeedReadoutClassic)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SteerToLeanSmooth)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SteerToLeanClassic)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
