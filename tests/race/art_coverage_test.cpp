// Every clip class the game can ask for exists in the compiled art: a missing class would stop the
// game at the moment it is first needed.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <string>

#include "race/road_pieces.h"
#include "race/roadside.h"
#include "race/track_codes.h"
#include "support/race_fixture.h"
#include "tracks/theme_scenery.h"
#include "tracks/track_layouts.h"

namespace {

namespace fs = std::filesystem;

// The clip classes the game's code names literally where it makes clips: `create("Name")`,
// `ClipPool(clips, "Name")`, and the info panels' class names.
std::set<std::string> classNamesInGameCode() {
    const std::regex calls[] = {std::regex(R"re(\bcreate\("([A-Za-z0-9_]+)"\))re"),
                                std::regex(R"re(\bClipPool\(\w+, "([A-Za-z0-9_]+)"\))re"),
                                std::regex(R"re(\bopenInfoPanel\([^;"]*"([A-Za-z0-9_]+)")re")};
    std::set<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(REPO_DIR) / "src")) {
        const std::string ext = entry.path().extension().string();
        if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
        std::ifstream in(entry.path());
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        for (const std::regex& call : calls)
            for (auto it = std::sregex_iterator(text.begin(), text.end(), call); it != std::sregex_iterator(); ++it)
                names.insert((*it)[1].str());
    }
    return names;
}

}  // namespace

TEST(ArtCoverage, EveryClassTheGameCreatesIsInTheArt) {
    std::set<std::string> needed = classNamesInGameCode();
    // The scan sees the code: the classes of every screen, panel and piece of the race HUD.
    for (const char* known : {"PlayerBike", "RaceHud", "Transition1", "PausePanel", "MainMenuScreen", "TrackSelectScreen",
                              "InstructionsPanel", "ChallengerMarker"})
        EXPECT_TRUE(needed.count(known)) << "the scan of the code misses " << known;
    // Classes the code picks from its tables: trails, rivals, pickups, the checkpoint leg, and per
    // theme the background, the road pieces and the legs.
    for (int i = 1; i <= 3; ++i) needed.insert("TrailEffect" + std::to_string(i));
    needed.insert("Checkpoint1_left");
    for (int i = 1; i <= 9; ++i) {
        needed.insert("RivalCar" + std::to_string(i));
        needed.insert(std::string(game::pickupPieceFor(static_cast<char>('0' + i), '1')));
    }
    const char digits[] = {game::kEmptyDigit, game::kMissingDigit, '0', '1', '2', '3', '4', '5', '6', '7', '8', '9'};
    for (std::string_view theme : game::themeNames()) {
        needed.insert(std::string(game::sceneryFor(theme).backgroundClass));
        const game::ThemeRoadPieces& p = game::roadPiecesFor(theme);
        for (std::string_view name : {p.road1, p.road2, p.stripForEmpty, p.stripForLine, p.stripForOther})
            needed.insert(std::string(name));
        for (char d4 : digits)
            for (int u = 0; u < 10; ++u)
                if (const auto leg = game::legPieceFor(theme, d4, u); !leg.empty()) needed.insert(std::string(leg));
    }
    const auto art = test::gameArt();
    for (const std::string& name : needed) EXPECT_TRUE(art->has(name)) << "missing clip class " << name;
}

TEST(ArtCoverage, ClipsHaveTheChildrenAndLabelsTheGameUses) {
    const auto art = test::gameArt();
    const struct {
        const char* clip;
        std::vector<const char*> children;
    } cases[] = {
        {"PlayerBike", {"nitro", "shadow"}},
        {"RaceHud", {"speed_txt", "progressBar", "nitroBar", "position_txt", "moreGames_btn"}},
        {"CountdownClip", {"number_mc", "go_mc", "number_mc/no_txt"}},
        {"ResultsScreen", {"position_txt", "positionSuffix", "prizeMoney", "raceTime", "betLine1", "betLine2", "betMoney",
                           "totalEarned", "promo_btn", "moreGames2_btn", "continue_btn"}},
        {"TimeOutScreen", {"continue_btn"}},
        {"FirstRaceHelpPanel", {"continue_btn"}},
        {"RivalCar5", {"shadow"}},
        {"PausePanel", {"option1_low", "option1_high", "option2_veryLow", "option2_low", "option2_medium", "option2_high",
                        "option3_none", "option3_low", "option3_medium", "option3_high", "option1_txt", "option2_txt",
                        "option3_txt", "soundSlider_mc/volumeBar", "musicSlider_mc/volumeBar", "exit_btn", "resume_btn"}},
    };
    for (const auto& c : cases) {
        if (!art->has(c.clip)) continue;  // reported by the test above
        const auto clip = art->create(c.clip);
        for (const char* child : c.children) EXPECT_TRUE(clip->findByPath(child)) << c.clip << " lacks " << child;
    }
    const auto bike = art->create("PlayerBike");
    for (const char* label : {"duz", "sol1", "sol2", "sol3", "sag1", "sag2", "sag3"}) EXPECT_TRUE(bike->hasLabel(label)) << label;
    const auto rival = art->create("RivalCar1");
    EXPECT_EQ(rival->frameOfLabel("sag3"), 30);
    EXPECT_EQ(rival->frameOfLabel("sol1"), 5);
    for (const char* transition : {"Transition1", "Transition2"}) EXPECT_TRUE(art->create(transition)->hasLabel("finished"));
    for (int i = 1; i <= 3; ++i) EXPECT_TRUE(art->create("TrailEffect" + std::to_string(i))->hasLabel("end"));
    EXPECT_GE(art->create("CountdownClip")->totalFrames(), 6);
    // The progress bar must be wider than 100 px at the finish line and narrower at the start.
    const auto hud = art->create("RaceHud");
    const double full = hud->childByName("progressBar")->width();
    EXPECT_GT(full * 236 / 237, 100);
    EXPECT_LT(full / 237, 100);
}
