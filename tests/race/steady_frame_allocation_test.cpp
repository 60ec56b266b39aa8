// A race frame allocates nothing once the race is under way: the pieces of the road and the
// roadside come from pools filled at setup, the frame's lists keep their capacity, and sound
// switches reuse channel handles. The autopilot rides slot 10 from the countdown to the finish
// line, so the rider accelerates, brakes, crashes, takes pickups and switches the engine loop.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/media/audio.h"
#include "platform/runtime.h"
#include "race/autopilot.h"
#include "shell/game.h"
#include "support/allocation_counter.h"
#include "support/pooled_audio.h"
#include "support/race_fixture.h"
#include "support/recording_ad_service.h"

namespace {


TEST(SteadyRaceFrame, AllocatesNothingFromTwoSecondsInToTheFinish) {
    platform::Runtime runtime{platform::Clock::Mode::Virtual, test::gameArt(), 1};
    bench::PooledAudio audio;
    test::RecordingAdService ads;
    game::Game game{runtime, audio, ads};
    game.setupRaceWithoutMenus(10);
    game::Autopilot autopilot(game);

    const game::RacePhase& phase = game.race.racePhase;
    int racingFrames = 0, measured = 0, switchesMeasured = 0;
    std::size_t allocations = 0;
    for (int frame = 0; frame < 30 * 60 * 4 && phase != game::RacePhase::Results; ++frame) {
        autopilot.drive(runtime.stage());
        const bool racing = phase == game::RacePhase::Race;
        const int switches = audio.engineSwitches;
        const std::size_t before = bench::allocationCount();
        runtime.step();
        const std::size_t made = bench::allocationCount() - before;
        if (!racing || phase != game::RacePhase::Race || ++racingFrames <= 60) continue;
        allocations += made;
        ++measured;
        switchesMeasured += audio.engineSwitches - switches;
        if (made != 0) ADD_FAILURE() << "race frame " << racingFrames << " allocated " << made << " times";
        if (allocations > 20) break;  // one message per frame is enough to go on
    }
    EXPECT_EQ(allocations, 0u);
    EXPECT_GT(measured, 30 * 30) << "the race ended before it got going";
    EXPECT_GT(switchesMeasured, 10) << "the ride did not switch the engine loop";
}

}  // namespace
