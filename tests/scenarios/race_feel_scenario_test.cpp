// Scripted runs of the real program for what a player feels in a race: keys held from the
// countdown, the quality option, the score popups.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "scenarios/run_binary.h"

using test::freshDir;
using test::runGame;

namespace {

nlohmann::json lastJson(const std::string& out) {
    const auto start = out.rfind("\n{");
    return nlohmann::json::parse(start == std::string::npos ? out : out.substr(start + 1));
}

std::string scenario(const char* name) { return std::string(SCENARIO_DIR) + "/" + name; }

}  // namespace

TEST(RaceFeelRun, ThrottleHeldFromTheCountdownMovesOffAtGo) {
    const auto dir = freshDir("held_throttle");
    const std::string common = "--headless --race 11 --seed 1 --script '" + scenario("hold_throttle_from_countdown.script") +
                               "' --dump-state --save-dir '" + dir.string() + "' 2>/dev/null";
    const auto atGo = lastJson(runGame(common + " --until racePhase=race").out);
    ASSERT_EQ(atGo["racePhase"], "race");
    EXPECT_GT(atGo["speed"].get<double>(), 0);  // the first race frame already accelerates
    const auto later = lastJson(runGame(common + " --frames 330").out);
    EXPECT_GT(later["speed"].get<double>(), 0.5);
}
