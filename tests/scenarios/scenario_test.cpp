// End-to-end runs of the real program, headless, checked through --dump-state and screenshots.

#include <gtest/gtest.h>
#include <unistd.h>

#include <SDL.h>
#include <SDL_image.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "scenarios/run_binary.h"

using test::freshDir;
using test::runGame;

namespace {

nlohmann::json lastJson(const std::string& out) {
    const auto start = out.rfind("\n{");
    return nlohmann::json::parse(start == std::string::npos ? out : out.substr(start + 1));
}

}  // namespace

TEST(CommandLineRun, BadOptionsExitTwoWithOneLine) {
    for (const char* args : {"--bogus", "--frames x", "--race 16", "--race 11 --bet single"}) {
        const auto run = runGame(std::string(args) + " --headless 2>/dev/null");
        EXPECT_EQ(run.exitCode, 2) << args;
    }
    const auto help = runGame("--help");
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("--screenshot-at"), std::string::npos);
}

TEST(CommandLineRun, PrintTrackGivesThemeLimitAndCodes) {
    const auto run = runGame("--print-track 1");
    ASSERT_EQ(run.exitCode, 0);
    const auto j = nlohmann::json::parse(run.out);
    EXPECT_EQ(j["trackTheme"], "desert1");
    EXPECT_EQ(j["timeLimit"], 320);
    ASSERT_EQ(j["trackCodes"].size(), 243u);
    EXPECT_EQ(j["trackCodes"][0], 5500);
    EXPECT_EQ(j["trackCodes"][1], 55009);
}

TEST(CommandLineRun, HeadlessScreenshotIsAStagePicture) {
    const auto dir = freshDir("shot");
    const auto shot = (dir / "a.png").string();
    const auto run = runGame("--headless --frames 30 --save-dir '" + dir.string() + "' --screenshot '" + shot + "' 2>/dev/null");
    ASSERT_EQ(run.exitCode, 0);
    SDL_Surface* image = IMG_Load(shot.c_str());
    ASSERT_NE(image, nullptr) << IMG_GetError();
    EXPECT_EQ(image->w, 640);
    EXPECT_EQ(image->h, 480);
    // Not a blank picture: many distinct colours.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(image, SDL_PIXELFORMAT_RGBA32, 0);
    std::set<std::uint32_t> colours;
    const auto* px = static_cast<const std::uint32_t*>(rgba->pixels);
    for (int i = 0; i < 640 * 480; i += 97) colours.insert(px[i]);
    EXPECT_GT(colours.size(), 50u);
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(image);
}

TEST(FrontDoor, AFreshSaveGoesThroughPreloaderAndIntroToTheMainMenu) {
    const auto dir = freshDir("frontdoor");
    const std::string common = "--headless --dump-state --save-dir '" + dir.string() + "' 2>/dev/null";
    const auto loading = lastJson(runGame("--frames 2 " + common).out);
    EXPECT_EQ(loading["currentScreen"], "mainMenu");  // from construction on
    EXPECT_EQ(loading["appState"], 0);
    EXPECT_TRUE(loading["preloaderShown"]);
    EXPECT_LT(loading["loadPercent"], 100);
    const auto intro = lastJson(runGame("--until introPlaying=true " + common).out);
    EXPECT_EQ(intro["appState"], 1);
    EXPECT_EQ(intro["loadPercent"], 100);
    EXPECT_TRUE(intro["pressables"].empty());  // the intro has no skip control
    const auto menu = lastJson(runGame("--frames 200 " + common).out);
    std::set<std::string> names;
    for (const auto& p : menu["pressables"]) names.insert(p["name"].get<std::string>());
    for (const char* name : {"play_btn", "instructions_btn", "credits_btn", "volume_mc", "fullScreen_btn"})
        EXPECT_TRUE(names.count(name)) << name;
    // The desktop's advertising service has no more-games page and no sponsor page is set.
    for (const char* name : {"moreGames_btn", "moreGames2_btn", "sponsor_btn"}) EXPECT_FALSE(names.count(name)) << name;
}

class EveryTrack : public ::testing::TestWithParam<int> {};

TEST_P(EveryTrack, AutopilotFinishesInsideTheTimeLimitAndTheMoneyIsKept) {
    const int slot = GetParam();
    const auto dir = freshDir("track" + std::to_string(slot));
    const std::string common = "--headless --race " + std::to_string(slot) + " --autopilot --seed 5 --until racePhase=results --dump-state --save-dir '" +
                               dir.string() + "' 2>/dev/null";
    const auto first = runGame(common);
    ASSERT_EQ(first.exitCode, 0) << first.out;
    const auto a = lastJson(first.out);
    EXPECT_EQ(a["racePhase"], "results");
    EXPECT_LT(a["elapsedSeconds"].get<double>(), a["timeLimit"].get<double>());
    const int earned = a["moneyTotal"].get<int>();
    EXPECT_GE(earned, 200);

    const auto second = runGame("--headless --race " + std::to_string(slot) + " --frames 1 --dump-state --save-dir '" + dir.string() + "' 2>/dev/null");
    ASSERT_EQ(second.exitCode, 0);
    EXPECT_EQ(lastJson(second.out)["moneyTotal"].get<int>(), earned);
}

INSTANTIATE_TEST_SUITE_P(Slots, EveryTrack, ::testing::Range(1, 16));

TEST(CommandLineRun, ScriptedPauseFreezesTheRaceUntilResumed) {
    const auto dir = freshDir("pause");
    const std::string script = std::string(SCENARIO_DIR) + "/ride_and_pause.script";
    const std::string common = "--headless --race 11 --seed 3 --script '" + script + "' --dump-state --save-dir '" + dir.string() + "' 2>/dev/null";
    const auto paused = lastJson(runGame(common + " --frames 340").out);
    EXPECT_EQ(paused["paused"], true);
    EXPECT_EQ(paused["racePhase"], "race");
    const auto later = lastJson(runGame(common + " --frames 355").out);
    EXPECT_EQ(later["currentTile"], paused["currentTile"]);  // frozen while the panel is up
    const auto resumed = lastJson(runGame(common + " --frames 420").out);
    EXPECT_EQ(resumed["paused"], false);
    EXPECT_GT(resumed["currentTile"].get<double>(), paused["currentTile"].get<double>());
    EXPECT_GT(resumed["speed"].get<double>(), 0);
}
