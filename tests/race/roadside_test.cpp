#include <gtest/gtest.h>

#include <algorithm>

#include "race/roadside.h"
#include "race/track_codes.h"
#include "support/race_fixture.h"

using test::RaceFixture;

TEST(RoadsideTable, LegsByThemeDigitAndTile) {
    const struct {
        const char* theme;
        char d4;
        int u;
        const char* leg;
    } cases[] = {
        {"desert1", game::kEmptyDigit, 3, "Desert1_bridgeLEG2"}, {"desert1", game::kEmptyDigit, 0, ""},
        {"desert1", '0', 8, "Desert1_bridgeLEG3"},               {"desert1", '2', 7, "Desert1_bridgeLEG2"},
        {"desert1", '9', 0, ""},                                  {"desert2", game::kEmptyDigit, 7, "Desert2_bridgeLEG1"},
        {"desert2", '2', 3, "Desert1_bridgeLEG2"},               {"desert3", '9', 5, "Desert3_bridgeLEG2"},
        {"ufos1", game::kMissingDigit, 0, "Desert3_bridgeLEG2"}, {"kubbe1", game::kEmptyDigit, 5, "Desert3_bridgeLEG3"},
        {"ufos2", '0', 9, "Ufos2_bridgeLEG5"},                   {"ufos2", '1', 3, "Ufos2_bridgeLEG6"},
        {"kemer", '3', 7, "Kemer_bridgeLEG4"},                   {"kemer", '1', 1, ""},
        {"city3", '0', 5, "City2_bridgeLEG4"},                   {"city4", game::kEmptyDigit, 6, "City4_bridgeLEG3"},
        {"ada1", '2', 6, "Ada1_bridgeLEG5"},                     {"ada2", '9', 0, "Ada2_bridgeLEG2"},
        {"missile", '3', 4, "Missile_bridgeLEG2"},               {"city1", '2', 0, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(game::legPieceFor(c.theme, c.d4, c.u), c.leg) << c.theme << " " << c.d4 << " " << c.u;
}

TEST(RoadsideTable, PickupsNeedKindOneAndANumber) {
    EXPECT_EQ(game::pickupPieceFor('5', '1'), "Collection1_5");
    EXPECT_EQ(game::pickupPieceFor('9', '1'), "Collection1_9");
    EXPECT_EQ(game::pickupPieceFor('0', '1'), "");
    EXPECT_EQ(game::pickupPieceFor('5', '2'), "");
    EXPECT_EQ(game::pickupPieceFor(game::kMissingDigit, '1'), "");
}

TEST(Roadside, CheckpointsStandOnEvenTilesOfTheStartBlock) {
    RaceFixture f(11);
    f.step();
    const auto checkpoints = f.piecesOf("Checkpoint1_left");
    // Slices of tiles 6, 8 and 10 follow strips of the start line (tiles 5 to 9).
    EXPECT_EQ(checkpoints.size(), 3u);
}

TEST(Roadside, PickupIsCollectedOnceHiddenAfterAndNeverOverfills) {
    // Code 2 lays a row of pickups "Collection1_5" on tiles 20 to 29.
    std::vector<int> codes(60, 5500);
    codes[1] = 55009;
    codes[2] = 55510;
    RaceFixture f(11, codes);
    f.start();
    auto& g = f.g();
    g.rider.currentTile = 20.5;  // the first tile boundary ahead is tile 21
    f.step();
    EXPECT_EQ(g.rider.nitro, 1);
    EXPECT_EQ(g.collectedTiles, (std::vector<long>{21}));
    auto pickups = f.piecesOf("Collection1_5");
    ASSERT_FALSE(pickups.empty());
    const auto nearest = pickups.back();
    EXPECT_LT(nearest->y(), 430);  // drawn 100 px higher in the frame it was taken

    f.step();  // still the first boundary ahead: collected, so hidden
    EXPECT_EQ(g.rider.nitro, 1);
    pickups = f.piecesOf("Collection1_5");
    EXPECT_FALSE(pickups.back()->visible());

    g.rider.nitro = g.rider.nitroMax;
    g.rider.currentTile = 21.5;
    f.step();
    EXPECT_EQ(g.rider.nitro, g.rider.nitroMax);
    EXPECT_EQ(g.collectedTiles, (std::vector<long>{21, 22}));
    int sounds = 0;
    for (const auto& p : f.audio.played()) sounds += p.cue == "PickupSound";
    EXPECT_EQ(sounds, 2);
}

TEST(Roadside, CheckpointsStandOnEvenTilesOfTheFinishBlockAndDesert3KeepsItsLeg) {
    RaceFixture f(3);  // "desert3": finish line at code 240, tiles 1200 to 1204
    f.g().rider.currentTile = 1196;
    f.step();
    // Slices of tiles 1201 to 1205 follow strips of the line: checkpoints on 1202 and 1204; tile
    // 1205 (u 5) keeps the leg of the "other" row.
    EXPECT_EQ(f.piecesOf("Checkpoint1_left").size(), 2u);
    EXPECT_EQ(game::legPieceFor("desert3", '9', 5), "Desert3_bridgeLEG2");
    EXPECT_FALSE(f.piecesOf("Desert3_bridgeLEG2").empty());
}

// The art asked for ahead of a race is what the race shows or is about to: its HUD, countdown,
// rivals and endings, but not the pause panel, which may never open (its pages load when it
// first shows, and would otherwise be held all race for nothing).
TEST(RaceArtAhead, TakesTheRacesArtButNotThePausePanels) {
    RaceFixture f(10);
    std::vector<int>& asked = f.runtime.prefetchedImages();
    asked.clear();
    f.g().prefetchRaceArt();
    const auto imagesOf = [&](std::string_view className) {
        std::vector<int> ids;
        f.runtime.clips().collectImages(className, ids);
        return ids;
    };
    const auto askedFor = [&](int id) { return std::find(asked.begin(), asked.end(), id) != asked.end(); };
    for (const std::string_view shown : {"RaceHud", "CountdownClip", "RivalCar1", "ResultsScreen", "TimeOutScreen"}) {
        SCOPED_TRACE(std::string(shown));
        const std::vector<int> ids = imagesOf(shown);
        ASSERT_FALSE(ids.empty());
        EXPECT_TRUE(std::all_of(ids.begin(), ids.end(), askedFor));
    }
    const std::vector<int> pause = imagesOf("PausePanel");
    ASSERT_FALSE(pause.empty());
    EXPECT_TRUE(std::none_of(pause.begin(), pause.end(), askedFor));
}
