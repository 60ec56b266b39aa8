// The saved career: the keys of the store "motorCycle_userData" with their fields and defaults,
// the load at start-up and the one save operation the career calls.

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "shell/game.h"

namespace game {

namespace {

// Present once a career has been written: tells a used store from a new one.
constexpr const char* kMarker = "savedGame";

// The values a loaded number may take. A field of integer type also needs a whole number.
struct Range {
    double min;
    double max;
};
constexpr double kLargestExactWhole = 9007199254740992.0;  // 2^53
constexpr Range kNonNegative{0, kLargestExactWhole};
constexpr Range kVolume{0, 1};
constexpr Range kUpgradeLevel{1, 4};
// 0.7 plus 0.1 per purchase, three purchases at most; the sums miss 1.0 by a rounding error.
constexpr Range kAcceleration{0.7 - 1e-9, 1.0 + 1e-9};

// The saved fields under the member names they have on Game, so that one accessor reaches the
// field of a Game and its built-in default alike.
struct CareerDefaults {
    TrackState track;
    Upgrades upgrades;
    CareerRecord career;
    CareerProgress progress;
    VolumeLevels volumes;
    RaceState race;
    int weatherLevel = 4;
    int qualityOption = 1;
    int pictureOption = 1;
    bool ghostOption = true;
    struct {
        double cameraTilt = 1;
        bool vibration = true;
    } controls;
    MotionSetting motion;
};

constexpr const char* kKeyBindingsKey = "keyBindings";
constexpr const char* kFinishesKey = "track_finishes";
constexpr const char* kGhostOptionKey = "ghostOption";
constexpr const char* kVibrationKey = "vibration";
constexpr const char* kMotionKey = "motionSmooth";
// The keys a failed save reports as "settings": the player's choices on the settings and pause
// panels, and the key bindings.
constexpr std::array<std::string_view, 9> kSettingKeys = {
    "detailLevel", "weatherLevel", "qualityOption", "cameraTilt", "pictureOption",
    kGhostOptionKey, kMotionKey, kVibrationKey, kKeyBindingsKey};
// A key that older stores lack: missing, it quietly starts at its default.
constexpr bool kMayBeMissing = true;

// Every saved key but the marker, in store order (the order of every save), each with the field
// it mirrors. Numbers and number arrays come with the range a loaded value must lie in; booleans
// and boolean arrays without.
template <class Visitor>
void forEachCareerKey(Visitor&& visit) {
    visit("currentTrack", [](auto& g) -> auto& { return g.track.currentTrack; }, Range{1, 15});
    visit("unlockedTracks", [](auto& g) -> auto& { return g.progress.unlockedTracks; });
    visit("globalSoundLevel", [](auto& g) -> auto& { return g.volumes.globalSoundLevel; }, kVolume);
    visit("globalMusicLevel", [](auto& g) -> auto& { return g.volumes.globalMusicLevel; }, kVolume);
    visit("unlockedRivals", [](auto& g) -> auto& { return g.progress.unlockedRivals; });
    visit("beatenRivals", [](auto& g) -> auto& { return g.progress.beatenRivals; });
    visit("moneyTotal", [](auto& g) -> auto& { return g.progress.moneyTotal; }, kNonNegative);
    visit("upgradeSpeed", [](auto& g) -> auto& { return g.upgrades.upgradeSpeed; }, kUpgradeLevel);
    visit("upgradeHandling", [](auto& g) -> auto& { return g.upgrades.upgradeHandling; }, kUpgradeLevel);
    visit("upgradeNitroPower", [](auto& g) -> auto& { return g.upgrades.upgradeNitroPower; }, kUpgradeLevel);
    visit("upgradeAcc", [](auto& g) -> auto& { return g.upgrades.upgradeAcc; }, kAcceleration);
    visit("money_upSpeed", [](auto& g) -> auto& { return g.progress.money_upSpeed; }, kNonNegative);
    visit("money_upNitro", [](auto& g) -> auto& { return g.progress.money_upNitro; }, kNonNegative);
    visit("money_upAcc", [](auto& g) -> auto& { return g.progress.money_upAcc; }, kNonNegative);
    visit("money_upHandling", [](auto& g) -> auto& { return g.progress.money_upHandling; }, kNonNegative);
    visit("totalScore", [](auto& g) -> auto& { return g.career.totalScore; }, kNonNegative);
    visit("track_userPositions", [](auto& g) -> auto& { return g.career.track_userPositions; },
          Range{1, kNeverFinished});
    visit("track_userTimes", [](auto& g) -> auto& { return g.career.track_userTimes; }, kNonNegative);
    visit("track_userScores", [](auto& g) -> auto& { return g.career.track_userScores; }, kNonNegative);
    visit("track_crashes", [](auto& g) -> auto& { return g.career.track_crashes; });
    visit("track_penalties", [](auto& g) -> auto& { return g.career.track_penalties; });
    visit("achievement_250_reached", [](auto& g) -> auto& { return g.career.achievement_250_reached; });
    visit("achievement_250_5_seconds", [](auto& g) -> auto& { return g.career.achievement_250_5_seconds; });
    visit("achievement_250_10_seconds", [](auto& g) -> auto& { return g.career.achievement_250_10_seconds; });
    visit("achievement_250_20_seconds", [](auto& g) -> auto& { return g.career.achievement_250_20_seconds; });
    visit("achievement_achieved_x_points", [](auto& g) -> auto& { return g.career.achievement_achieved_x_points; });
    visit("achievement_achieved_2x_points", [](auto& g) -> auto& { return g.career.achievement_achieved_2x_points; });
    visit("achievement_overtakings_5", [](auto& g) -> auto& { return g.career.achievement_overtakings_5; });
    visit("achievement_overtakings_10", [](auto& g) -> auto& { return g.career.achievement_overtakings_10; });
    visit("achievement_overtakings_15", [](auto& g) -> auto& { return g.career.achievement_overtakings_15; });
    visit("achievement_allTracksCompleted", [](auto& g) -> auto& { return g.career.achievement_allTracksCompleted; });
    visit("achievement_allTracksCompleted_firstPosition",
          [](auto& g) -> auto& { return g.career.achievement_allTracksCompleted_firstPosition; });
    visit("achievement_allTracksCompleted_noCrash",
          [](auto& g) -> auto& { return g.career.achievement_allTracksCompleted_noCrash; });
    visit("track_10passes", [](auto& g) -> auto& { return g.career.track_10passes; });
    visit("track_20passes", [](auto& g) -> auto& { return g.career.track_20passes; });
    visit("track_30passes", [](auto& g) -> auto& { return g.career.track_30passes; });
    // The records the achievements count from, kept since stores had them (missing, they start
    // from nothing; a missing finish count is made up from the bests when the career loads).
    visit(kFinishesKey, [](auto& g) -> auto& { return g.career.track_finishes; }, kNonNegative, kMayBeMissing);
    visit("record_mostOvertakes", [](auto& g) -> auto& { return g.career.record_mostOvertakes; }, kNonNegative, kMayBeMissing);
    visit("record_longestTopSpeedRun", [](auto& g) -> auto& { return g.career.record_longestTopSpeedRun; }, kNonNegative,
          kMayBeMissing);
    // The player's settings, after the career (a store written before they were saved lacks
    // them, and they start at their defaults). The key bindings follow, last of all.
    visit("detailLevel", [](auto& g) -> auto& { return g.race.detailLevel; }, Range{1, 4}, kMayBeMissing);
    visit("weatherLevel", [](auto& g) -> auto& { return g.weatherLevel; }, Range{1, 4}, kMayBeMissing);
    visit("qualityOption", [](auto& g) -> auto& { return g.qualityOption; }, Range{1, 2}, kMayBeMissing);
    visit("cameraTilt", [](auto& g) -> auto& { return g.controls.cameraTilt; }, Range{0, 1}, kMayBeMissing);
    visit("pictureOption", [](auto& g) -> auto& { return g.pictureOption; }, Range{1, 2}, kMayBeMissing);
    visit(kGhostOptionKey, [](auto& g) -> auto& { return g.ghostOption; }, Range{}, kMayBeMissing);
    visit(kMotionKey, [](auto& g) -> auto& { return g.motion.smoothChosen; }, Range{}, kMayBeMissing);
    visit(kVibrationKey, [](auto& g) -> auto& { return g.controls.vibration; }, Range{}, kMayBeMissing);
}

template <class T>
struct IsArray : std::false_type {};
template <class T, std::size_t N>
struct IsArray<std::array<T, N>> : std::true_type {};

// `value` as a field of type T, when it lies in `range` and (for integer types) is a whole number
// that T holds.
template <class T>
std::optional<T> numberAs(double value, Range range) {
    if (!(value >= range.min && value <= range.max)) return std::nullopt;
    if constexpr (std::is_integral_v<T>) {
        const double bound = std::ldexp(1.0, std::numeric_limits<T>::digits);  // T holds [-bound, bound)
        if (value != std::floor(value) || value < -bound || value >= bound) return std::nullopt;
    }
    return static_cast<T>(value);
}

// Reads each key into its field; a key that cannot be used (missing, of another type, of another
// length, out of range) gives the field its default, with one line naming the key.
class CareerLoader {
public:
    CareerLoader(const platform::KeyValueStore& store, Game& game) : store_(store), game_(game) {}

    template <class Access>
    void operator()(std::string_view key, Access access, Range range = {}, bool mayBeMissing = false) {
        auto& field = access(game_);
        if (mayBeMissing && !store_.has(key)) return;
        if (const std::string problem = load(key, field, range); !problem.empty()) {
            std::cerr << "save game: " << key << " " << problem << "; it starts at its default\n";
            field = access(defaults_);
        }
    }

private:
    // Fills `field` from the store, or says why it cannot ("" when it could).
    template <class Field>
    std::string load(std::string_view key, Field& field, Range range) const {
        if (!store_.has(key)) return "is missing";
        if constexpr (std::is_same_v<Field, bool>) {
            const auto value = store_.readBoolean(key);
            if (!value) return "is not a boolean";
            field = *value;
        } else if constexpr (IsArray<Field>::value) {
            using Entry = typename Field::value_type;
            if constexpr (std::is_same_v<Entry, bool>) {
                const auto values = store_.readBooleans(key);
                if (!values) return "is not an array of booleans";
                if (values->size() != field.size()) return lengthProblem(values->size(), field.size());
                std::copy(values->begin(), values->end(), field.begin());
            } else {
                const auto values = store_.readNumbers(key);
                if (!values) return "is not an array of numbers";
                if (values->size() != field.size()) return lengthProblem(values->size(), field.size());
                Field loaded{};
                for (std::size_t i = 0; i < loaded.size(); ++i) {
                    const auto entry = numberAs<Entry>((*values)[i], range);
                    if (!entry) return "holds " + numberText((*values)[i]) + ", out of range";
                    loaded[i] = *entry;
                }
                field = loaded;
            }
        } else {
            const auto value = store_.readNumber(key);
            if (!value) return "is not a number";
            const auto loaded = numberAs<Field>(*value, range);
            if (!loaded) return "holds " + numberText(*value) + ", out of range";
            field = *loaded;
        }
        return {};
    }

    static std::string lengthProblem(std::size_t found, std::size_t wanted) {
        return "has " + std::to_string(found) + " entries, not " + std::to_string(wanted);
    }
    // The shortest text that reads back as `value` (printf-based: the browser build's C++
    // library has no floating-point to_chars).
    static std::string numberText(double value) {
        char text[40];
        for (int precision = 1; precision <= 17; ++precision) {
            std::snprintf(text, sizeof text, "%.*g", precision, value);
            if (std::strtod(text, nullptr) == value) break;
        }
        return text;
    }

    const platform::KeyValueStore& store_;
    Game& game_;
    const CareerDefaults defaults_;
};

// Writes each field under its key.
class CareerWriter {
public:
    CareerWriter(platform::KeyValueStore& store, const Game& game) : store_(store), game_(game) {}

    template <class Access>
    void operator()(std::string_view key, Access access, Range = {}, bool = false) {
        const auto& field = access(game_);
        using Field = std::remove_cvref_t<decltype(field)>;
        if constexpr (std::is_same_v<Field, bool>) {
            store_.writeBoolean(key, field);
        } else if constexpr (IsArray<Field>::value) {
            if constexpr (std::is_same_v<typename Field::value_type, bool>)
                store_.writeBooleans(key, std::vector<bool>(field.begin(), field.end()));
            else
                store_.writeNumbers(key, std::vector<double>(field.begin(), field.end()));
        } else {
            store_.writeNumber(key, static_cast<double>(field));
        }
    }

private:
    platform::KeyValueStore& store_;
    const Game& game_;
};

// What a failed save did not keep, in the player's words: the groups of the keys it changed
// ("money, upgrades and records"), or "" for none.
std::string notKept(const std::vector<std::string>& keys) {
    const auto groupOf = [](std::string_view key) -> std::string_view {
        if (key == "moneyTotal") return "money";
        if (key == "unlockedTracks") return "unlocked tracks";
        if (key.starts_with("upgrade") || key.starts_with("money_up")) return "upgrades";
        if (key == "unlockedRivals" || key == "beatenRivals") return "rivals";
        if (key == "globalSoundLevel" || key == "globalMusicLevel") return "volumes";
        if (key == "currentTrack") return "the chosen track";
        if (std::find(kSettingKeys.begin(), kSettingKeys.end(), key) != kSettingKeys.end()) return "settings";
        if (key == kMarker) return "the new career";
        return "records";
    };
    std::vector<std::string_view> groups;
    for (const std::string& key : keys)
        if (const auto group = groupOf(key); std::find(groups.begin(), groups.end(), group) == groups.end())
            groups.push_back(group);
    std::string text;
    for (std::size_t i = 0; i < groups.size(); ++i)
        text += std::string(i == 0 ? "" : i + 1 == groups.size() ? " and " : ", ") + std::string(groups[i]);
    return text;
}

}  // namespace

void Game::showStoreNotice() {
    if (!saveStore) return;
    const auto notice = saveStore->takeNotice();
    if (!notice) return;
    if (notice->kind != platform::KeyValueStore::Notice::Kind::CannotSave) {
        showSaveNotice(notice->text);
        return;
    }
    const std::string lost = notKept(saveStore->unsavedChanges());
    showSaveNotice(notice->text + (lost.empty() ? " Nothing is lost yet" : " Not kept yet: " + lost) +
                   "; each save tries again.");
}

void Game::loadCareer(const std::string& saveDir) {
    std::string error;
    saveStore = platform::KeyValueStore::open(saveDir, kSaveStoreName, error);
    if (!saveStore) {
        std::cerr << "save game: " << error << "; the career is kept in memory for this run only\n";
        showSaveNotice("The career cannot be saved in this run: " + error + ".");
    } else if (saveStore->has(kMarker)) {
        forEachCareerKey(CareerLoader(*saveStore, *this));
        loadKeyBindings();
        // A store from before finishes were counted: a track with a best was finished at least once.
        if (!saveStore->has(kFinishesKey))
            for (std::size_t t = 0; t < kTrackSlots; ++t)
                career.track_finishes[t] = career.track_userPositions[t] != kNeverFinished ? 1 : 0;
    } else {
        // First start: the marker and every default go to the store in one write-through.
        saveStore->writeBoolean(kMarker, true);
        saveCareer();
    }
    showStoreNotice();
    effectsVolume.level = volumes.globalSoundLevel;
    musicVolume.level = volumes.globalMusicLevel;
    // The tilt has three steps; anything between is taken to the nearest.
    controls.cameraTilt = std::round(controls.cameraTilt * 2) / 2;
    applyPictureOption();
}

void Game::loadKeyBindings() {
    if (!saveStore->has(kKeyBindingsKey)) return;  // saved before bindings were: the defaults
    const auto codes = saveStore->readNumbers(kKeyBindingsKey);
    std::vector<int> whole;
    if (codes)
        for (double c : *codes)
            if (c == std::floor(c) && c >= 0 && c <= 255) whole.push_back(static_cast<int>(c));
    if (!codes || whole.size() != codes->size() || !controls.keyBindings.adopt(whole))
        std::cerr << "save game: " << kKeyBindingsKey << " is not a usable set of keys; the default keys are used\n";
}

void Game::saveSettings() {
    if (!saveStore) return;
    CareerWriter writer(*saveStore, *this);
    writer("detailLevel", [](auto& g) -> auto& { return g.race.detailLevel; });
    writer("weatherLevel", [](auto& g) -> auto& { return g.weatherLevel; });
    writer("qualityOption", [](auto& g) -> auto& { return g.qualityOption; });
    writer("cameraTilt", [](auto& g) -> auto& { return g.controls.cameraTilt; });
    writer("pictureOption", [](auto& g) -> auto& { return g.pictureOption; });
    writer(kGhostOptionKey, [](auto& g) -> auto& { return g.ghostOption; });
    writer(kMotionKey, [](auto& g) -> auto& { return g.motion.smoothChosen; });
    writer(kVibrationKey, [](auto& g) -> auto& { return g.controls.vibration; });
    writeKeyBindings();
    saveStore->writeThrough();
    showStoreNotice();
}

void Game::writeKeyBindings() {
    const auto& codes = controls.keyBindings.codes();
    saveStore->writeNumbers(kKeyBindingsKey, std::vector<double>(codes.begin(), codes.end()));
}

void Game::saveCareer() {
    if (!saveStore) return;
    forEachCareerKey(CareerWriter(*saveStore, *this));
    writeKeyBindings();
    // A failure is logged by the store, which keeps the changes for the next save, and shown once.
    saveStore->writeThrough();
    showStoreNotice();
}

}  // namespace game
