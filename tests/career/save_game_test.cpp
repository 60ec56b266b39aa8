// The saved career: the store's keys and defaults at a first start, what a restart reads back,
// and how keys that cannot be used, a damaged store or a missing store are met.

#include <gtest/gtest.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "support/recording_ad_service.h"
#include "platform/store/key_value_store.h"
#include "shell/game.h"
#include "support/race_fixture.h"

namespace fs = std::filesystem;

namespace {

// One run of the program: a game on the virtual clock that has not loaded its career yet.
struct Program {
    // Members are built in declaration order and destroyed in reverse, so game, which is
    // constructed from the three above it, comes last and goes first. Keep it at the end.
    platform::Runtime runtime{platform::Clock::Mode::Virtual, test::gameArt(), 7};
    platform::SilentAudio audio;
    test::RecordingAdService ads;
    game::Game game{runtime, audio, ads};
};

// Without a precision, to_chars writes the shortest text that reads back as the same double, so
// comparing these texts compares the values exactly. 0.7 gives "0.7" and 200 gives "200", while a
// round 100000 would give "1e+05", the shorter form. 32 characters hold any double written this
// way.
std::string numberText(double value) {
    char text[32];
    const auto [end, ec] = std::to_chars(text, text + sizeof text, value);
    return std::string(text, end);
}

// A stored value as text: "n:200", "b:true", "N:99,99,...", "B:0010...", "?" when unreadable.
std::string storedText(const platform::KeyValueStore& store, const std::string& key) {
    // The readers are tried in turn and the first that yields a value decides the prefix. The
    // prefix keeps types apart: a number 1 is "n:1" and a boolean is "b:true", so a key rewritten
    // with another type fails a comparison.
    if (auto n = store.readNumber(key)) return "n:" + numberText(*n);
    if (auto b = store.readBoolean(key)) return *b ? "b:true" : "b:false";
    if (auto ns = store.readNumbers(key)) {
        std::string text = "N:";
        for (std::size_t i = 0; i < ns->size(); ++i) text += (i > 0 ? "," : "") + numberText((*ns)[i]);
        return text;
    }
    if (auto bs = store.readBooleans(key)) {
        // Flags carry no separator, one character per entry, so a character's position in the text
        // after "B:" is the index in the array.
        std::string text = "B:";
        for (bool b : *bs) text += b ? '1' : '0';
        return text;
    }
    return "?";
}

// Puts the separator before every entry but the first: repeated("99", 3) is "99,99,99", and with
// an empty separator repeated("0", 3) is "000". Zero times gives an empty text.
std::string repeated(const std::string& entry, int times, const char* separator = ",") {
    std::string text;
    for (int i = 0; i < times; ++i) text += (i > 0 ? separator : "") + entry;
    return text;
}

// The store after a first start, key by key: the marker, the 36 career keys and the settings
// with their defaults.
const std::map<std::string, std::string>& firstStartStore() {
    // Built once, on the first call, and shared by reference afterwards. The tests copy it or look
    // up single entries, so one test cannot change what another expects.
    static const std::map<std::string, std::string> table = [] {
        const std::string noFlags = "B:" + repeated("0", 15, "");
        // Texts are in the form storedText produces, so the two must change together. In
        // unlockedTracks the characters at index 10 and 12 are 1: two tracks are open at the start
        // and thirteen are closed.
        std::map<std::string, std::string> t = {
            {"savedGame", "b:true"},
            {"currentTrack", "n:1"},
            {"unlockedTracks", "B:000000000010100"},
            {"globalSoundLevel", "n:1"},
            {"globalMusicLevel", "n:1"},
            {"unlockedRivals", "B:0000000000"},
            {"beatenRivals", "B:0000000000"},
            {"moneyTotal", "n:200"},
            {"upgradeSpeed", "n:1"},
            {"upgradeHandling", "n:1"},
            {"upgradeNitroPower", "n:1"},
            {"upgradeAcc", "n:0.7"},
            {"money_upSpeed", "n:600"},
            {"money_upNitro", "n:600"},
            {"money_upAcc", "n:600"},
            {"money_upHandling", "n:600"},
            {"totalScore", "n:0"},
            {"track_userPositions", "N:" + repeated("99", 15)},
            {"track_userTimes", "N:" + repeated("91919191", 15)},
            {"track_userScores", "N:" + repeated("0", 15)},
            {"track_crashes", noFlags},
            {"track_penalties", noFlags},
            {"track_10passes", noFlags},
            {"track_20passes", noFlags},
            {"track_30passes", noFlags},
            {"track_finishes", "N:" + repeated("0", 15)},
            {"record_mostOvertakes", "n:0"},
            {"record_longestTopSpeedRun", "n:0"},
            {"detailLevel", "n:4"},
            {"weatherLevel", "n:4"},
            {"qualityOption", "n:1"},
            {"cameraTilt", "n:1"},
            {"pictureOption", "n:1"},
            {"ghostOption", "b:true"},
            {"motionSmooth", "b:true"},
            {"vibration", "b:true"},
            {"keyBindings", "N:65,37,68,39,87,38,83,40,32,88,78,80,27,69"},
        };
        // These twelve bring the table to 49 entries. Other tests use its size as the expected
        // number of keys, so a newly saved key has to be added here as well.
        for (const char* flag : {"achievement_250_reached", "achievement_250_5_seconds", "achievement_250_10_seconds",
                                 "achievement_250_20_seconds", "achievement_achieved_x_points",
                                 "achievement_achieved_2x_points", "achievement_overtakings_5",
                                 "achievement_overtakings_10", "achievement_overtakings_15",
                                 "achievement_allTracksCompleted", "achievement_allTracksCompleted_firstPosition",
                                 "achievement_allTracksCompleted_noCrash"})
            t[flag] = "b:false";
        return t;
    }();
    return table;
}

// Gives every saved field a value other than its default.
void playACareer(game::Game& g) {
    // Also run on a game that has loaded nothing, to produce the values a restart should read
    // back. It therefore assigns fixed values instead of adding to what is there, so both games
    // end up alike.
    g.track.currentTrack = 7;
    g.progress.unlockedTracks[2] = true;
    g.volumes.globalSoundLevel = 0.3612903225806452;  // as a slider leaves it, not rounded
    g.volumes.globalMusicLevel = 0.05;
    g.progress.unlockedRivals[9] = true;
    g.progress.beatenRivals[0] = true;
    g.progress.moneyTotal = 12345;
    g.upgrades.upgradeSpeed = 4;
    g.upgrades.upgradeHandling = 2;
    g.upgrades.upgradeNitroPower = 3;
    // Summed in steps on purpose: in doubles this comes to 0.9999999999999999, not 1. A store that
    // rounded its numbers would return 1 and fail the exact comparison after the restart.
    g.upgrades.upgradeAcc = 0.7 + 0.1 + 0.1 + 0.1;
    g.progress.money_upSpeed = 999;
    g.progress.money_upNitro = 2400;
    g.progress.money_upAcc = 999;
    g.progress.money_upHandling = 1200;
    g.career.totalScore = 51234;
    g.career.track_userPositions[6] = 1;
    g.career.track_userTimes[6] = 181;
    g.career.track_userScores[6] = 51234;
    g.career.track_crashes[6] = true;
    g.career.track_penalties[14] = true;
    // A different index in each of the three arrays, so that swapping two of them while saving or
    // loading would show.
    g.career.track_10passes[0] = g.career.track_20passes[1] = g.career.track_30passes[2] = true;
    g.career.track_finishes[6] = 31;
    g.career.record_mostOvertakes = 9;
    g.career.record_longestTopSpeedRun = 44;
    for (bool* flag : {&g.career.achievement_250_reached, &g.career.achievement_250_5_seconds,
                       &g.career.achievement_250_10_seconds, &g.career.achievement_250_20_seconds,
                       &g.career.achievement_achieved_x_points, &g.career.achievement_achieved_2x_points,
                       &g.career.achievement_overtakings_5, &g.career.achievement_overtakings_10,
                       &g.career.achievement_overtakings_15, &g.career.achievement_allTracksCompleted,
                       &g.career.achievement_allTracksCompleted_firstPosition,
                       &g.career.achievement_allTracksCompleted_noCrash})
        *flag = true;
    // The store has no key for this one. It is switched off so that the restart test can see it
    // come back as true.
    g.career.firstRaceHelpPending = false;
}

// Gives each test its own save folder and the means to start runs on it. A run started while
// another is alive can play but writes nothing, so a test that needs the next run to save ends the
// earlier run's scope first.
class SaveGameTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp needs the six X characters at the end and overwrites them in place with a unique
        // name, so the string must be writable and is read only after the call.
        std::string pattern = (fs::temp_directory_path() / "motorcycle-save-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override {
        // The error_code form does not throw, so a folder that cannot be removed does not turn
        // into a test failure.
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    // A second handle on the store, reading what has been committed.
    std::unique_ptr<platform::KeyValueStore> openStore() const {
        // Some tests also change keys through this handle between runs. They call writeThrough and
        // assert that it succeeded before the next start, since otherwise the run would load an
        // unchanged store.
        std::string error;
        auto store = platform::KeyValueStore::open(dir_, "motorCycle_userData", error);
        EXPECT_NE(store, nullptr) << error;
        return store;
    }
    std::map<std::string, std::string> storeContents() const {
        // Opens a new handle on each call, so the result shows what is in the file and not what a
        // running game holds in memory. Comparing whole maps catches a missing key, an extra key
        // and a wrong value alike.
        std::map<std::string, std::string> contents;
        auto store = openStore();
        for (const std::string& key : store->keys()) contents[key] = storedText(*store, key);
        return contents;
    }
    // A run that loads the career, hiding what it logs unless `log` asks for it.
    std::unique_ptr<Program> start(std::string* log = nullptr) {
        auto run = std::make_unique<Program>();
        // Capturing begins once the Program is built, so the log holds just what loadCareer
        // writes. Google Test allows one stderr capture at a time, so it is ended here before a
        // caller can begin its own.
        testing::internal::CaptureStderr();
        run->game.loadCareer(dir_.string());
        const std::string captured = testing::internal::GetCapturedStderr();
        if (log != nullptr) *log = captured;
        return run;
    }

    fs::path dir_;
};

TEST_F(SaveGameTest, SaveGameFirstStartWritesTheMarkerAndEveryDefault) {
    std::string log;
    auto run = start(&log);
    // A first start is a normal case: finding no saved career must not log a warning.
    EXPECT_EQ(log, "");
    EXPECT_NE(run->game.saveStore, nullptr);
    // Committed before loadCareer returns: another handle sees the whole first-start store.
    EXPECT_EQ(storeContents(), firstStartStore());
    // Loading must also pass the two saved levels on to the volumes in use, beyond filling the
    // fields they are saved from.
    EXPECT_EQ(run->game.effectsVolume.level, 1);
    EXPECT_EQ(run->game.musicVolume.level, 1);
}

TEST_F(SaveGameTest, SaveGameRestartReadsWhatWasSaved) {
    {
        // The block destroys the first run before the second starts. The two changes made after
        // saveCareer do not reach the store, which also shows that ending a run does not save.
        auto first = start();
        playACareer(first->game);
        first->game.saveCareer();
        // Changed after the last save: lost at the restart.
        first->game.volumes.globalMusicLevel = 0.9;
        first->game.progress.moneyTotal = 1;
    }
    const auto saved = storeContents();
    // A save after play may change values but must not add or drop keys: still 49.
    EXPECT_EQ(saved.size(), firstStartStore().size());

    std::string log;
    auto second = start(&log);
    EXPECT_EQ(log, "");
    game::Game& g = second->game;
    // This game never loads a store. Array entries that playACareer leaves alone keep their
    // start-up values here, so the comparisons below also check that those entries came back
    // unchanged.
    auto expected = std::make_unique<Program>();
    playACareer(expected->game);
    const game::Game& e = expected->game;

    EXPECT_EQ(g.track.currentTrack, e.track.currentTrack);
    EXPECT_EQ(g.progress.unlockedTracks, e.progress.unlockedTracks);
    // Compared exactly, without a tolerance: 0.3612903225806452 has to survive the trip through
    // the file to its last digit.
    EXPECT_EQ(g.volumes.globalSoundLevel, e.volumes.globalSoundLevel);
    EXPECT_EQ(g.volumes.globalMusicLevel, 0.05);
    EXPECT_EQ(g.progress.unlockedRivals, e.progress.unlockedRivals);
    EXPECT_EQ(g.progress.beatenRivals, e.progress.beatenRivals);
    EXPECT_EQ(g.progress.moneyTotal, 12345);
    EXPECT_EQ(g.upgrades.upgradeSpeed, e.upgrades.upgradeSpeed);
    EXPECT_EQ(g.upgrades.upgradeHandling, e.upgrades.upgradeHandling);
    EXPECT_EQ(g.upgrades.upgradeNitroPower, e.upgrades.upgradeNitroPower);
    EXPECT_EQ(g.upgrades.upgradeAcc, e.upgrades.upgradeAcc);
    EXPECT_EQ(g.progress.money_upSpeed, e.progress.money_upSpeed);
    EXPECT_EQ(g.progress.money_upNitro, e.progress.money_upNitro);
    EXPECT_EQ(g.progress.money_upAcc, e.progress.money_upAcc);
    EXPECT_EQ(g.progress.money_upHandling, e.progress.money_upHandling);
    EXPECT_EQ(g.career.totalScore, e.career.totalScore);
    EXPECT_EQ(g.career.track_userPositions, e.career.track_userPositions);
    EXPECT_EQ(g.career.track_userTimes, e.career.track_userTimes);
    EXPECT_EQ(g.career.track_userScores, e.career.track_userScores);
    EXPECT_EQ(g.career.track_crashes, e.career.track_crashes);
    EXPECT_EQ(g.career.track_penalties, e.career.track_penalties);
    EXPECT_EQ(g.career.track_10passes, e.career.track_10passes);
    EXPECT_EQ(g.career.track_20passes, e.career.track_20passes);
    EXPECT_EQ(g.career.track_30passes, e.career.track_30passes);
    EXPECT_EQ(g.career.track_finishes, e.career.track_finishes);
    EXPECT_EQ(g.career.record_mostOvertakes, 9);
    EXPECT_EQ(g.career.record_longestTopSpeedRun, 44);
    EXPECT_TRUE(g.career.achievement_250_reached && g.career.achievement_250_5_seconds &&
                g.career.achievement_250_10_seconds && g.career.achievement_250_20_seconds &&
                g.career.achievement_achieved_x_points && g.career.achievement_achieved_2x_points &&
                g.career.achievement_overtakings_5 && g.career.achievement_overtakings_10 &&
                g.career.achievement_overtakings_15 && g.career.achievement_allTracksCompleted &&
                g.career.achievement_allTracksCompleted_firstPosition &&
                g.career.achievement_allTracksCompleted_noCrash);
    // Not saved: back to its start-up value.
    EXPECT_TRUE(g.career.firstRaceHelpPending);
    EXPECT_EQ(g.effectsVolume.level, e.volumes.globalSoundLevel);
    EXPECT_EQ(g.musicVolume.level, 0.05);

    // A load changes nothing in the store: saving again writes the same state.
    g.saveCareer();
    EXPECT_EQ(storeContents(), saved);
}

TEST_F(SaveGameTest, SaveGameUnusableKeysLoadTheirDefaultAndKeepTheRest) {
    using Store = platform::KeyValueStore;
    // key is the one entry that must fall back to its default, and spoil is the edit that makes it
    // unusable. what only labels the case in a failure message.
    struct Case {
        const char* what;
        const char* key;
        std::function<void(Store&)> spoil;
    };
    // The cases go from absent keys through wrong types and wrong lengths to values out of range.
    // The limits sit next to accepted values: playACareer saves speed level 4 and track 7, while 5
    // and 7.5 are refused here. 1e12 is far above 2147483647, the largest 32-bit int.
    const std::vector<Case> cases = {
        {"missing", "moneyTotal", [](Store& s) { s.remove("moneyTotal"); }},
        {"missing array", "track_userScores", [](Store& s) { s.remove("track_userScores"); }},
        {"boolean for a number", "currentTrack", [](Store& s) { s.writeBoolean("currentTrack", true); }},
        {"array for a number", "globalSoundLevel", [](Store& s) { s.writeNumbers("globalSoundLevel", std::vector<double>{0.5}); }},
        {"number for a boolean", "achievement_overtakings_5", [](Store& s) { s.writeNumber("achievement_overtakings_5", 1); }},
        {"numbers for booleans", "unlockedRivals", [](Store& s) { s.writeNumbers("unlockedRivals", std::vector<double>(10, 1)); }},
        {"booleans for numbers", "track_userTimes", [](Store& s) { s.writeBooleans("track_userTimes", std::vector<bool>(15, true)); }},
        {"14 entries", "track_userTimes", [](Store& s) { s.writeNumbers("track_userTimes", std::vector<double>(14, 5)); }},
        {"16 entries", "unlockedTracks", [](Store& s) { s.writeBooleans("unlockedTracks", std::vector<bool>(16, true)); }},
        {"track slot 0", "currentTrack", [](Store& s) { s.writeNumber("currentTrack", 0); }},
        {"track slot 16", "currentTrack", [](Store& s) { s.writeNumber("currentTrack", 16); }},
        {"track slot 7.5", "currentTrack", [](Store& s) { s.writeNumber("currentTrack", 7.5); }},
        {"level 5", "upgradeSpeed", [](Store& s) { s.writeNumber("upgradeSpeed", 5); }},
        {"level 0", "upgradeNitroPower", [](Store& s) { s.writeNumber("upgradeNitroPower", 0); }},
        {"volume above 1", "globalMusicLevel", [](Store& s) { s.writeNumber("globalMusicLevel", 1.5); }},
        {"volume below 0", "globalSoundLevel", [](Store& s) { s.writeNumber("globalSoundLevel", -0.1); }},
        {"negative money", "moneyTotal", [](Store& s) { s.writeNumber("moneyTotal", -1); }},
        {"money beyond an int", "moneyTotal", [](Store& s) { s.writeNumber("moneyTotal", 1e12); }},
        {"acceleration 2", "upgradeAcc", [](Store& s) { s.writeNumber("upgradeAcc", 2); }},
        {"place 0 in the array", "track_userPositions",
         [](Store& s) {
             // Fourteen entries hold 99 and just index 3 is bad. That is enough for the key to be
             // reported, and after the next save the array reads fifteen times 99 again.
             std::vector<double> places(15, 99);
             places[3] = 0;
             s.writeNumbers("track_userPositions", places);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.what) + " " + c.key);
        // Removes the folder itself, so every case begins with a first start and nothing carries
        // over from the case before. loadCareer has to create the folder again.
        fs::remove_all(dir_);
        {
            auto first = start();
            playACareer(first->game);
            first->game.saveCareer();
        }
        // Taken before the edit, as the record of what the untouched keys must still hold at the
        // end.
        const auto played = storeContents();
        {
            // The handle lives in its own block so that it is closed before the next run opens the
            // store.
            auto store = openStore();
            c.spoil(*store);
            ASSERT_TRUE(store->writeThrough());
        }

        std::string log;
        auto second = start(&log);
        // One newline means one logged line: the spoiled key is reported once and no other key is
        // complained about.
        EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
        EXPECT_NE(log.find(c.key), std::string::npos) << log;
        // Saving straight after the load writes back what was loaded, so the store now shows the
        // outcome for every key, not just the spoiled one.
        second->game.saveCareer();

        auto expected = played;
        // Only the spoiled key goes back to its default. For "negative money", moneyTotal must
        // read "n:200" while totalScore keeps its played "n:51234".
        expected[c.key] = firstStartStore().at(c.key);
        EXPECT_EQ(storeContents(), expected);
    }
}

TEST_F(SaveGameTest, SaveGameDamagedStoreStartsANewCareerAndKeepsTheOldFile) {
    const fs::path file = dir_ / "motorCycle_userData.sqlite";
    // The temporary stream is closed at the end of this statement, so the bytes are in the file
    // before the run opens it. An SQLite database begins with a fixed header text, which this
    // filler does not have.
    std::ofstream(file, std::ios::binary) << std::string(5000, '\x17');
    std::string log;
    auto run = start(&log);
    EXPECT_NE(log.find("damaged"), std::string::npos) << log;
    EXPECT_EQ(run->game.progress.moneyTotal, 200);
    EXPECT_EQ(storeContents(), firstStartStore());
    // The unusable file must stay next to the new store under a changed name. Exactly one such
    // file is expected: none would mean the old data was lost.
    int aside = 0;
    for (const auto& entry : fs::directory_iterator(dir_))
        aside += entry.path().filename().string().starts_with("motorCycle_userData.sqlite.damaged-") ? 1 : 0;
    EXPECT_EQ(aside, 1);
}

TEST_F(SaveGameTest, SaveGameWithoutAStoreTheCareerLivesInMemory) {
    // A plain file where the save folder should be: not even a new store can be made.
    const fs::path blocked = dir_ / "blocked";
    std::ofstream(blocked) << "in the way";
    // Does not use start(), which loads from dir_ and stops capturing after the load. Here one
    // capture has to span the load and both saves, so that the single line counted below shows
    // that saving without a store adds no further message.
    auto run = std::make_unique<Program>();
    testing::internal::CaptureStderr();
    run->game.loadCareer(blocked.string());
    playACareer(run->game);
    run->game.saveCareer();
    run->game.saveCareer();
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(run->game.saveStore, nullptr);
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
    EXPECT_NE(log.find("memory"), std::string::npos) << log;
    EXPECT_EQ(run->game.progress.moneyTotal, 12345);
}

TEST_F(SaveGameTest, SaveGameFailedSaveIsIgnoredAndTheNextSaveWritesEverything) {
    auto run = start();
    // SQLite puts its rollback journal next to the database, under the database's name plus
    // "-journal". A directory of that name keeps the file from being created. It is made after
    // start(), so the first-start store is already complete.
    const fs::path journal = dir_ / "motorCycle_userData.sqlite-journal";
    fs::create_directory(journal);  // the save cannot write its journal
    run->game.progress.moneyTotal = 4321;
    testing::internal::CaptureStderr();
    run->game.saveCareer();
    EXPECT_NE(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(run->game.progress.moneyTotal, 4321);

    fs::remove(journal);
    // The failed save left the committed value alone: the file still has the 200 of the first
    // start while the game holds 4321.
    EXPECT_EQ(storeContents().at("moneyTotal"), "n:200");
    // A second change after the failure. The next save must write this one and also the money that
    // did not get through before.
    run->game.upgrades.upgradeSpeed = 2;
    run->game.saveCareer();
    const auto contents = storeContents();
    EXPECT_EQ(contents.at("moneyTotal"), "n:4321");
    EXPECT_EQ(contents.at("upgradeSpeed"), "n:2");
}

}  // namespace

// The settings: written after the career keys, read back at a restart, quietly at their defaults
// in a store written before they were saved, and refused (to the defaults) when unusable.
TEST_F(SaveGameTest, SaveGameSettingsRoundTripAndOlderStoresLoadTheDefaults) {
    {
        auto first = start();
        game::Game& g = first->game;
        g.race.detailLevel = 2;
        g.weatherLevel = 1;
        g.qualityOption = 2;
        g.controls.cameraTilt = 0.5;
        g.pictureOption = 2;
        g.controls.vibration = false;
        // An empty text means the key was accepted. Entry 0 holds 65 by default, so 74 takes its
        // place: after the restart 74 steers left and 65 has no role.
        ASSERT_EQ(g.controls.keyBindings.assign(0, 74), "");  // J steers left
        g.volumes.globalMusicLevel = 0.25;                     // not a setting: waits for a career save
        g.saveSettings();
    }
    {
        std::string log;
        auto second = start(&log);
        EXPECT_EQ(log, "");
        const game::Game& g = second->game;
        EXPECT_EQ(g.race.detailLevel, 2);
        EXPECT_EQ(g.weatherLevel, 1);
        EXPECT_EQ(g.qualityOption, 2);
        EXPECT_EQ(g.controls.cameraTilt, 0.5);
        EXPECT_EQ(g.pictureOption, 2);
        EXPECT_FALSE(g.controls.vibration);
        EXPECT_EQ(g.controls.keyBindings.roleOf(74), game::RaceRole::Left);
        EXPECT_EQ(g.controls.keyBindings.roleOf(65), game::RaceRole::None);
        // saveSettings left the career key alone, so the 0.25 set before it is gone and the
        // default 1 is loaded.
        EXPECT_EQ(g.volumes.globalMusicLevel, 1);
    }
    // An older store: the career keys only, a track finished and an achievement earned.
    {
        // These keys may be absent without a word in the log, unlike a career key such as
        // moneyTotal, whose absence is reported. The empty log checked below depends on that
        // difference.
        auto store = openStore();
        for (const char* key : {"detailLevel", "weatherLevel", "qualityOption", "cameraTilt", "pictureOption", "motionSmooth", "vibration", "keyBindings",
                                "track_finishes", "record_mostOvertakes", "record_longestTopSpeedRun"})
            store->remove(key);
        store->writeNumber("moneyTotal", 777);
        // A best place of 4 at index 3 and the default 99 everywhere else, for the finish counts
        // to be derived from.
        std::vector<double> places(15, 99);
        places[3] = 4;
        store->writeNumbers("track_userPositions", places);
        store->writeBoolean("achievement_overtakings_15", true);
        ASSERT_TRUE(store->writeThrough());
    }
    std::string log;
    auto older = start(&log);
    EXPECT_EQ(log, "");
    const game::Game& g = older->game;
    EXPECT_EQ(g.progress.moneyTotal, 777);
    EXPECT_EQ(g.race.detailLevel, 4);
    EXPECT_EQ(g.weatherLevel, 4);
    EXPECT_EQ(g.qualityOption, 1);
    EXPECT_EQ(g.controls.cameraTilt, 1);
    EXPECT_EQ(g.pictureOption, 1);
    EXPECT_TRUE(g.controls.vibration) << "a store from before the vibration setting: vibration on";
    EXPECT_EQ(g.controls.keyBindings, game::KeyBindings());
    // The records start from what the older store tells: a track with a best was finished once;
    // an earned flag stays earned.
    std::array<int, 15> finishes{};
    // Index 3 has a place better than 99 and counts as one finish. The other fourteen still hold
    // 99 and count as none.
    finishes[3] = 1;
    EXPECT_EQ(g.career.track_finishes, finishes);
    // The earned flag for overtakings is not turned into a record: the count starts at 0 although
    // the achievement stays.
    EXPECT_EQ(g.career.record_mostOvertakes, 0);
    EXPECT_TRUE(g.career.achievement_overtakings_15);
}

TEST_F(SaveGameTest, SaveGameUnusableSettingsLoadTheirDefaults) {
    using Store = platform::KeyValueStore;
    // Each list differs from the fourteen default codes in one way: twice has 65 where 37 belongs,
    // unnamed ends in 250 instead of 69, and tooShort stops after two.
    const std::vector<double> twice = {65, 65, 68, 39, 87, 38, 83, 40, 32, 88, 78, 80, 27, 69};
    const std::vector<double> unnamed = {65, 37, 68, 39, 87, 38, 83, 40, 32, 88, 78, 80, 27, 250};
    const std::vector<double> tooShort = {65, 37};
    const struct {
        const char* what;
        std::function<void(Store&)> spoil;
    } cases[] = {
        {"detail out of range", [](Store& s) { s.writeNumber("detailLevel", 9); }},
        {"tilt out of range", [](Store& s) { s.writeNumber("cameraTilt", 3); }},
        {"quality of another type", [](Store& s) { s.writeBoolean("qualityOption", true); }},
        {"picture out of range", [](Store& s) { s.writeNumber("pictureOption", 3); }},
        {"vibration of another type", [](Store& s) { s.writeNumber("vibration", 0); }},
        {"a key bound twice", [&](Store& s) { s.writeNumbers("keyBindings", twice); }},
        {"a key without a name", [&](Store& s) { s.writeNumbers("keyBindings", unnamed); }},
        {"too few keys", [&](Store& s) { s.writeNumbers("keyBindings", tooShort); }},
        {"keys of another type", [](Store& s) { s.writeBoolean("keyBindings", true); }},
    };
    // The returned run is dropped at once. It is needed only to create a store with every default,
    // which the cases then spoil one key at a time.
    start();
    for (const auto& c : cases) {
        {
            auto store = openStore();
            c.spoil(*store);
            ASSERT_TRUE(store->writeThrough());
        }
        std::string log;
        auto run = start(&log);
        EXPECT_NE(log.find("save game:"), std::string::npos) << c.what;
        const game::Game& g = run->game;
        // The same checks run for every case, so a bad key must come back at its default without
        // disturbing the other settings checked here.
        EXPECT_EQ(g.race.detailLevel, 4) << c.what;
        EXPECT_EQ(g.qualityOption, 1) << c.what;
        EXPECT_EQ(g.controls.cameraTilt, 1) << c.what;
        EXPECT_EQ(g.pictureOption, 1) << c.what;
        EXPECT_TRUE(g.controls.vibration) << c.what;
        EXPECT_EQ(g.controls.keyBindings, game::KeyBindings()) << c.what;
        run->game.saveCareer();  // puts every key right for the next case
    }
}

namespace {

// Reads the file in binary, so bytes are neither translated nor skipped. A file that cannot be
// opened gives an empty string.
std::string fileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

// A volume set on the pause panel is kept at once, as the menu's knob is: a player who sets the
// music in a race and quits finds it so at the next start.
TEST_F(SaveGameTest, SaveGamePauseVolumesAreSavedAtOnce) {
    {
        auto run = start();
        game::Game& g = run->game;
        g.setupRaceWithoutMenus(11);
        // Stops the countdown and starts the race directly, so the test does not have to step
        // through the waiting time.
        g.countdownTimer.stop();
        g.startRace();
        platform::Stage& stage = run->runtime.stage();
        // 80 is one of the default key codes. Pressing it during the race opens the pause panel,
        // which the next line requires.
        stage.keyDown(80);
        ASSERT_TRUE(g.pausePanel);
        const auto slider = g.pausePanel.clip->childByName("musicSlider_mc");
        ASSERT_TRUE(slider);
        // Bounds in the slider's own coordinates give its middle height. The point is then
        // converted to stage coordinates, which the pointer events use.
        const platform::Rect local = slider->bounds(slider.get());
        const platform::Point at = slider->localToGlobal({23, local.y + local.height / 2});
        // Press, move and release at one point make a plain click on the slider. Local x 23 is
        // where it gives a level of 0.25.
        stage.pointerDown(at);
        stage.pointerMove(at);
        stage.pointerUp(at);
        EXPECT_NEAR(g.volumes.globalMusicLevel, 0.25, 1e-9);
        g.stepPauseVolume(false, -1);  // the keyboard's step: the effects one tenth down
        EXPECT_NEAR(g.volumes.globalSoundLevel, 0.9, 1e-9);
    }
    // Neither saveCareer nor saveSettings is called in this test, so both levels can reach the
    // next run only if the panel's own handling stored them.
    auto next = start();
    EXPECT_NEAR(next->game.volumes.globalMusicLevel, 0.25, 1e-9);
    EXPECT_NEAR(next->game.volumes.globalSoundLevel, 0.9, 1e-9);
}

// What the store has to tell the player is shown on screen, once, over every screen: a damaged
// store replaced (with how much it kept), the career open in another copy (which writes nothing),
// and a save that failed (with what it did not keep).
TEST_F(SaveGameTest, SaveGameStoreNoticesAreShownOnScreen) {
    const fs::path file = dir_ / "motorCycle_userData.sqlite";
    // Returns the notice's text only while its panel sits directly on the stage, and an empty text
    // otherwise. An empty result below therefore means that nothing is shown.
    const auto noticeOf = [](Program& run) {
        const auto dump = nlohmann::json::parse(run.game.stateDump());
        const bool onStage = run.game.saveNotice.panel && run.game.saveNotice.panel->parent() == &run.runtime.stage();
        return onStage ? dump.at("saveNotice").get<std::string>() : std::string();
    };
    {
        auto first = start();
        playACareer(first->game);
        first->game.saveCareer();
        EXPECT_EQ(noticeOf(*first), "");
    }
    {
        // Damage that leaves every row readable: the career goes on, and the player is told.
        std::string bytes = fileBytes(file);
        // The first 100 bytes of an SQLite file are its header. Changing one of them leaves the
        // rows themselves as they were.
        bytes[39] = 1;
        std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
        auto run = start();
        EXPECT_EQ(run->game.progress.moneyTotal, 12345);
        const std::string notice = noticeOf(*run);
        EXPECT_NE(notice.find("damaged"), std::string::npos) << notice;
        // The notice must give the full number of stored keys, 49, since no row was lost.
        EXPECT_NE(notice.find(std::to_string(firstStartStore().size()) + " values"), std::string::npos) << notice;
        run->game.startWithoutMenus();  // no start-up that would load the career again
        run->runtime.step();
        EXPECT_NE(noticeOf(*run), "");
        // One step has already been taken with the notice still up. After kFrames more it must
        // have removed itself.
        for (int i = 0; i < game::SaveNotice::kFrames; ++i) run->runtime.step();
        EXPECT_EQ(noticeOf(*run), "");  // gone after a few seconds
    }
    {
        // A second copy while the first holds the folder: it plays the career and writes nothing.
        auto holder = start();
        // Read after the first run has loaded, so whatever that run wrote is part of the bytes
        // compared later.
        const std::string before = fileBytes(file);
        auto second = start();
        EXPECT_EQ(second->game.progress.moneyTotal, 12345);
        EXPECT_NE(noticeOf(*second).find("another copy"), std::string::npos) << noticeOf(*second);
        second->game.progress.moneyTotal = 1;
        second->game.saveCareer();
        second->game.saveSettings();
        // Destroyed before the file is compared, so a write made while closing would be noticed
        // too.
        second.reset();
        EXPECT_EQ(fileBytes(file), before);
        EXPECT_EQ(noticeOf(*holder), "");
    }
    {
        // A save that fails: shown once, naming what was not kept.
        auto run = start();
        const fs::path journal = dir_ / "motorCycle_userData.sqlite-journal";
        fs::create_directory(journal);
        run->game.progress.moneyTotal = 4321;
        run->game.upgrades.upgradeSpeed = 2;
        // Captured just to keep the expected error out of the test output; the text is thrown
        // away. The notice on screen is what is checked here.
        testing::internal::CaptureStderr();
        run->game.saveCareer();
        testing::internal::GetCapturedStderr();
        const std::string notice = noticeOf(*run);
        EXPECT_NE(notice.find("could not be saved"), std::string::npos) << notice;
        EXPECT_NE(notice.find("money and upgrades"), std::string::npos) << notice;
        // Takes the first notice down by hand. Otherwise the old panel would still be found after
        // the second failure, and nobody could tell whether it had been shown again.
        run->game.saveNotice.panel->removeFromParent();
        run->game.saveNotice.panel.reset();
        testing::internal::CaptureStderr();
        run->game.saveCareer();  // failing again: not shown again
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(noticeOf(*run), "");
        // The blocks of this test share one folder, so the obstacle has to go before the next run
        // starts.
        fs::remove(journal);
    }
    {
        // Failing to save the pause panel's choices names them settings, whichever row they sit in.
        auto run = start();
        const fs::path journal = dir_ / "motorCycle_userData.sqlite-journal";
        fs::create_directory(journal);
        // Each option is flipped rather than set, so it differs from the stored value whatever
        // that was and there is something to save.
        run->game.ghostOption = !run->game.ghostOption;
        run->game.motion.smoothChosen = !run->game.motion.smoothChosen;
        run->game.controls.vibration = !run->game.controls.vibration;
        testing::internal::CaptureStderr();
        run->game.saveSettings();
        testing::internal::GetCapturedStderr();
        const std::string notice = noticeOf(*run);
        // The semicolon belongs to the check: it must follow "settings" directly, so no second
        // group may be listed after it.
        EXPECT_NE(notice.find("Not kept yet: settings;"), std::string::npos) << notice;
        fs::remove(journal);
    }
}
