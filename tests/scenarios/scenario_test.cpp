// End-to-end runs of the real program, headless, checked through --dump-state and screenshots.

#include <gtest/gtest.h>
#include <unistd.h>

#include <SDL.h>
#include <SDL_image.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "scenarios/run_binary.h"

using test::freshDir;
using test::lastJson;
using test::runGame;

// Exit code 2 is told apart from a run that timed out (124 or 137) or did not exit normally (-1).
// Slot 16 is one past the last, and the final case is refused although both of its options are
// well formed.
TEST(CommandLineRun, BadOptionsExitTwoWithOneLine) {
    for (const char* args : {"--bogus", "--frames x", "--race 16", "--race 11 --bet single"}) {
        const auto run = runGame(std::string(args) + " --headless 2>/dev/null");
        EXPECT_EQ(run.exitCode, 2) << args;
    }
    const auto help = runGame("--help");
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("--screenshot-at"), std::string::npos);
}

// The whole output is parsed here, not just its last object as lastJson does, so one stray line on
// stdout would fail the test.
TEST(CommandLineRun, PrintTrackGivesThemeLimitAndCodes) {
    const auto run = runGame("--print-track 1");
    ASSERT_EQ(run.exitCode, 0);
    const auto j = nlohmann::json::parse(run.out);
    EXPECT_EQ(j["trackTheme"], "desert1");
    EXPECT_EQ(j["timeLimit"], 320);
    // The size is asserted before indexing because j is const, and reading a const JSON array past
    // its end is undefined.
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
    // Every 97th pixel is enough, 3168 samples in all. As 640 is not a multiple of 97, the sampled
    // columns shift from row to row instead of forming fixed stripes.
    for (int i = 0; i < 640 * 480; i += 97) colours.insert(px[i]);
    EXPECT_GT(colours.size(), 50u);
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(image);
}

// Three separate runs look at successive moments of the start: two frames in, the frame where the
// intro begins, and frame 200. No input is given, so the program has to reach the menu by itself.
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
    // The names go into a set so that the checks below don't depend on the order in which the dump
    // lists the controls.
    for (const auto& p : menu["pressables"]) names.insert(p["name"].get<std::string>());
    for (const char* name : {"play_btn", "instructions_btn", "credits_btn", "volume_mc", "fullScreen_btn"})
        EXPECT_TRUE(names.count(name)) << name;
    // The desktop's advertising service has no more-games page and no sponsor page is set.
    for (const char* name : {"moreGames_btn", "moreGames2_btn", "sponsor_btn"}) EXPECT_FALSE(names.count(name)) << name;
}

TEST(FrontDoor, TheFirstRaceFromTheMenusShowsTheHelpPanelThenSpaceStartsTheCountdown) {
    const auto dir = freshDir("help");
    // The wait line keeps the click on city2_btn from being made before trackSelectWired is true.
    const std::string toTheRace = "0 click play_btn\n0 wait trackSelectWired=true\n0 click city2_btn\n0 click proceed_btn\n";
    const auto shown = dir / "shown.txt";
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before the game reads it.
    std::ofstream(shown) << toTheRace;
    const auto closed = dir / "closed.txt";
    std::ofstream(closed) << toTheRace << "# the help panel shows first; space closes it\n0 wait firstRaceHelpShown=true\n0 key 32\n";
    // Each run saves under a folder named after its script, dir/shown or dir/closed. The second
    // run therefore starts without a save as well, and the first-race help is still due.
    const auto run = [&](const std::filesystem::path& script, const std::string& until) {
        return runGame("--headless --dump-state --until " + until + " --script '" + script.string() + "' --save-dir '" +
                       (dir / script.stem()).string() + "' 2>/dev/null");
    };
    const auto help = run(shown, "firstRaceHelpShown=true");
    ASSERT_EQ(help.exitCode, 0);
    // An empty phase shows that the race sequence has not begun while the help panel is up.
    EXPECT_EQ(lastJson(help.out)["racePhase"], "");
    const auto raced = run(closed, "racePhase=race");
    ASSERT_EQ(raced.exitCode, 0);
    const auto state = lastJson(raced.out);
    EXPECT_EQ(state["currentScreen"], "play");
    EXPECT_EQ(state["firstRaceHelpPending"], false);
    EXPECT_EQ(state["currentTrack"], 11);
}

// The parameter is the race slot; the fixture needs no state of its own.
class EveryTrack : public ::testing::TestWithParam<int> {};

// The first run races to the results and the second only starts up on the same save folder. Equal
// money in both shows that the total was written to disk, not just held in memory.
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
    // A new career starts with 200 and no bet is placed, so the total can't end below that.
    EXPECT_GE(earned, 200);

    const auto second = runGame("--headless --race " + std::to_string(slot) + " --frames 1 --dump-state --save-dir '" + dir.string() + "' 2>/dev/null");
    ASSERT_EQ(second.exitCode, 0);
    EXPECT_EQ(lastJson(second.out)["moneyTotal"].get<int>(), earned);
}

// Range leaves out its end, so this covers slots 1 to 15. The generated test names count from 0:
// the one ending in /0 is slot 1.
INSTANTIATE_TEST_SUITE_P(Slots, EveryTrack, ::testing::Range(1, 16));

// The same seeded ride is stopped at frames 340, 355 and 420. The first two fall within the
// scripted pause and must show the same tile; the third comes after the resume and must be further
// along.
TEST(CommandLineRun, ScriptedPauseFreezesTheRaceUntilResumed) {
    const auto dir = freshDir("pause");
    const std::string script = test::scenario("ride_and_pause.script");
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

TEST(CommandLineRun, BetIsCheckedAgainstTheMoneyAndHoldsForTheFirstRaceOnly) {
    const auto dir = freshDir("bet");
    const std::string save = " --save-dir '" + dir.string() + "' 2>/dev/null";
    // A new career has 200: the double stake of slot 1 (400) is refused, the single one taken.
    EXPECT_EQ(runGame("--headless --race 1 --bet double --frames 1" + save).exitCode, 2);
    const auto single = runGame("--headless --race 1 --bet single --frames 1 --dump-state" + save);
    ASSERT_EQ(single.exitCode, 0);
    EXPECT_EQ(lastJson(single.out)["betAmount"], 200);

    // The race to its results, then space once the results take keys: back on the selection
    // screen the bet is settled and gone.
    const std::string race = "--headless --race 1 --bet single --autopilot --seed 5 --dump-state";
    const auto finished = runGame(race + " --until racePhase=results" + save);
    ASSERT_EQ(finished.exitCode, 0);
    const auto atResults = lastJson(finished.out);
    const long resultsFrame = atResults["frame"].get<long>();
    const int settled = atResults["moneyTotal"].get<int>();
    // The starting 200 changes by the first prize and by the stake. A race won together with its
    // bet gives 200 + 800 + 200 = 1200, and a bet lost takes 200 off.
    EXPECT_EQ(settled, 200 + (atResults["racePosition"] == 1 ? 800 : 0) + (atResults["betWon"] == true ? 200 : -200))
        << atResults.dump();
    // The finished run left its money in this folder. The replay must start from a new career
    // again, or its total could not match settled. The folder is recreated before the script is
    // written into it.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const auto script = dir / "continue.txt";
    // The sum is formed before it is streamed, so results at frame 3000 would give the line "3160
    // key 32".
    std::ofstream(script) << resultsFrame + 160 << " key 32\n";
    // Up to the key press this replays the finished run with the same seed and bet, which is why
    // settled can be expected again.
    const auto back = runGame(race + " --script '" + script.string() + "' --until trackSelectWired=true" + save);
    ASSERT_EQ(back.exitCode, 0);
    const auto state = lastJson(back.out);
    EXPECT_EQ(state["currentScreen"], "chooseTrack");
    EXPECT_EQ(state["betAmount"], 0);
    EXPECT_EQ(state["betRival"], "");
    EXPECT_EQ(state["moneyTotal"], settled);
    EXPECT_EQ(state["moneyBox"], std::to_string(settled));
}

TEST(CareerRun, FromTheMenuThroughARaceWonBackToTheSelectionScreen) {
    const auto dir = freshDir("career");
    const std::string script = test::scenario("first_career_race.script");
    const auto run = runGame("--headless --autopilot --seed 5 --script '" + script +
                             "' --until trackInfoBest=1st --dump-state --save-dir '" + dir.string() + "' 2>/dev/null");
    // Only the start of the output goes into the message; substr cuts at the end of the text, so
    // shorter output is fine.
    ASSERT_EQ(run.exitCode, 0) << run.out.substr(0, 400);
    const auto state = lastJson(run.out);
    EXPECT_EQ(state["currentScreen"], "chooseTrack");
    EXPECT_EQ(state["trackSelectWired"], true);
    EXPECT_EQ(state["currentTrack"], 11);
    EXPECT_EQ(state["moneyTotal"], 200 + 600);  // the first prize of city2
    EXPECT_EQ(state["moneyBox"], "800");
    EXPECT_EQ(state["trackInfoNo"], "1");
    EXPECT_EQ(state["trackInfoBest"], "1st");
}

// This run has a fixed length of 9000 frames, so the script must have brought the game back to the
// selection screen by then. The place and the bet may turn out either way, and the expected money
// is worked out from the dump.
TEST(CareerRun, AnUnlockedTrackIsRacedWithABetThatIsSettledAndGone) {
    const auto dir = freshDir("career-bet");
    const std::string script = test::scenario("unlock_and_bet.script");
    const auto run = runGame("--headless --autopilot --seed 5 --frames 9000 --script '" + script +
                             "' --dump-state --save-dir '" + dir.string() + "' 2>/dev/null");
    ASSERT_EQ(run.exitCode, 0) << run.out.substr(0, 400);
    const auto state = lastJson(run.out);
    EXPECT_EQ(state["currentScreen"], "chooseTrack");
    EXPECT_EQ(state["trackSelectWired"], true);
    EXPECT_EQ(state["unlockedTracks"][0], true);
    EXPECT_EQ(state["unlockedRivals"][0], true);
    EXPECT_EQ(state["betRival"], "");
    EXPECT_EQ(state["betAmount"], 0);
    // 300 after the unlock, then desert1's prize for the place and the single stake won or lost.
    const int place = state["track_userPositions"][0].get<int>();
    // These bounds must stop the test before the place is used as an index: place 0 would read
    // before the start of prizes. They also keep the "th" ending right for all places after the
    // third.
    ASSERT_GE(place, 1);
    ASSERT_LE(place, 10);
    const int prizes[] = {800, 600, 400};
    const int prize = place <= 3 ? prizes[place - 1] : 0;
    const bool won = state["beatenRivals"][0].get<bool>();
    // Second place with the bet won gives 300 + 600 + 200 = 1100; fourth place with it lost gives
    // 300 + 0 - 200 = 100.
    EXPECT_EQ(state["moneyTotal"], 300 + prize + (won ? 200 : -200));
    EXPECT_EQ(state["trackInfoNo"], "6");
    const char* suffixes[] = {"st", "nd", "rd"};
    EXPECT_EQ(state["trackInfoBest"], std::to_string(place) + (place <= 3 ? suffixes[place - 1] : "th"));
}
