// Scripted runs of the real program for what a player feels in a race: keys held from the
// countdown, the quality option, the score popups.

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "scenarios/run_binary.h"

using test::freshDir;
using test::lastJson;
using test::runGame;
using test::scenario;

// Both runs start from the beginning with the same seed and script and differ only in where they
// stop: the first at the frame where racePhase turns to race, the second after 330 frames.
TEST(RaceFeelRun, ThrottleHeldFromTheCountdownMovesOffAtGo) {
    const auto dir = freshDir("held_throttle");
    // The whole string goes through a shell, hence the single quotes around paths. A redirection
    // may stand anywhere in a shell command, so options appended after 2>/dev/null still reach the
    // program.
    const std::string common = "--headless --race 11 --seed 1 --script '" + scenario("hold_throttle_from_countdown.script") +
                               "' --dump-state --save-dir '" + dir.string() + "' 2>/dev/null";
    const auto atGo = lastJson(runGame(common + " --until racePhase=race").out);
    ASSERT_EQ(atGo["racePhase"], "race");
    EXPECT_GT(atGo["speed"].get<double>(), 0);  // the first race frame already accelerates
    const auto later = lastJson(runGame(common + " --frames 330").out);
    EXPECT_GT(later["speed"].get<double>(), 0.5);
}

// The state dumps prove that the option took effect and that both rides are at the same point.
// Only then does comparing the two pictures pixel by pixel say anything about filtering.
TEST(RaceFeelRun, QualityOnDrawsTheRaceWithSmoothFiltering) {
    // The same ride twice, once with the quality option turned on and once pressed "off".
    std::map<std::string, nlohmann::json> dumps;
    std::map<std::string, std::string> shots;
    const auto pictures = freshDir("quality-shots");
    for (const char* option : {"on", "off"}) {
        // Each option gets its own save folder, so nothing saved by the "on" run can reach the
        // "off" run.
        const auto dir = freshDir(std::string("quality_") + option);
        shots[option] = (pictures / (std::string(option) + ".png")).string();
        // The std::string makes this a comparison of text; two bare char pointers would be
        // compared by address.
        const std::string script = scenario(option == std::string("on") ? "quality_on.script" : "quality_off.script");
        const auto run = runGame("--headless --race 11 --seed 2 --frames 330 --dump-state --script '" + script +
                                 "' --screenshot '" + shots[option] + "' --save-dir '" + dir.string() + "' 2>/dev/null");
        ASSERT_EQ(run.exitCode, 0) << option;
        dumps[option] = lastJson(run.out);
    }
    EXPECT_EQ(dumps["on"]["qualityOption"], 2);
    EXPECT_EQ(dumps["on"]["renderQuality"], "high");
    EXPECT_EQ(dumps["off"]["qualityOption"], 1);
    EXPECT_EQ(dumps["off"]["renderQuality"], "low");
    EXPECT_EQ(dumps["on"]["currentTile"], dumps["off"]["currentTile"]);  // the same moment of the same ride
    EXPECT_EQ(dumps["on"]["paused"], false);

    // Smoothing shows in the picture: the same scene, other pixels (and more distinct colours).
    SDL_Surface* on = IMG_Load(shots["on"].c_str());
    SDL_Surface* off = IMG_Load(shots["off"].c_str());
    ASSERT_TRUE(on && off) << IMG_GetError();
    // Both pictures are brought to the same four-byte layout, so one 32-bit comparison covers a
    // whole pixel. The conversion returns new surfaces, which is why four are freed at the end.
    SDL_Surface* a = SDL_ConvertSurfaceFormat(on, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_Surface* b = SDL_ConvertSurfaceFormat(off, SDL_PIXELFORMAT_RGBA32, 0);
    const auto* pa = static_cast<const std::uint32_t*>(a->pixels);
    const auto* pb = static_cast<const std::uint32_t*>(b->pixels);
    int differing = 0;
    std::set<std::uint32_t> coloursOn, coloursOff;
    // The flat index relies on a 640 by 480 picture whose rows have no padding: 640 pixels of 4
    // bytes make a pitch of 2560.
    for (int i = 0; i < 640 * 480; ++i) {
        differing += pa[i] != pb[i] ? 1 : 0;
        coloursOn.insert(pa[i]);
        coloursOff.insert(pb[i]);
    }
    EXPECT_GT(differing, 500);
    // Smoothing blends neighbouring pixels into in-between shades, so the smooth picture must have
    // more distinct colours.
    EXPECT_GT(coloursOn.size(), coloursOff.size());
    for (SDL_Surface* s : {a, b, on, off}) SDL_FreeSurface(s);
}

// The first run finds the scoring frame; the others replay the same seeded ride to one frame
// before it and 30 frames after it. This works only while equal arguments give equal rides.
TEST(RaceFeelRun, AnOvertakeShowsItsPopupInTheFrameItScores) {
    const auto dir = freshDir("popup");
    const std::string common = "--headless --race 11 --autopilot --seed 1 --dump-state --save-dir '" + dir.string() + "' 2>/dev/null";
    const auto scored = lastJson(runGame(common + " --until comboCount=1").out);
    ASSERT_EQ(scored["raceStats"]["overtakeScore"], 100);
    EXPECT_EQ(scored["scorePopups"], nlohmann::json::array({"+100"}));
    const long frame = scored["frame"].get<long>();
    const auto before = lastJson(runGame(common + " --frames " + std::to_string(frame - 1)).out);
    EXPECT_EQ(before["raceStats"]["overtakeScore"], 0);
    EXPECT_TRUE(before["scorePopups"].empty());
    const auto gone = lastJson(runGame(common + " --frames " + std::to_string(frame + 30)).out);
    // An empty list passes too, and popups with other texts are allowed.
    for (const auto& text : gone["scorePopups"]) EXPECT_NE(text, "+100");  // about a second later
}
