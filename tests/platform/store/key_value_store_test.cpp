// The SQLite key-value store: typed round trips, what reads give for missing and mistyped keys,
// damaged files set aside, failed write-throughs retried, and a process killed while saving.

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/store/key_value_store.h"

namespace fs = std::filesystem;
using platform::KeyValueStore;

namespace {

constexpr const char* kName = "motorCycle_userData";

std::string readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A fresh directory of its own for one test, removed afterwards.
class StoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "motorcycle-store-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    std::unique_ptr<KeyValueStore> open() {
        std::string error;
        auto store = KeyValueStore::open(dir_, kName, error);
        EXPECT_NE(store, nullptr) << error;
        return store;
    }
    fs::path file() const { return dir_ / (std::string(kName) + ".sqlite"); }
    // Files in the directory whose names start with the damaged-store prefix.
    std::vector<fs::path> asideFiles() const {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(dir_)) {
            const std::string name = entry.path().filename().string();
            if (name.starts_with(std::string(kName) + ".sqlite.damaged-") && !name.ends_with("-journal") &&
                !name.ends_with("-wal") && !name.ends_with("-shm"))
                found.push_back(entry.path());
        }
        return found;
    }
    // A fresh store file damaged by `damage`, then opened: what every setting aside shows holds
    // (one log line that says "damaged", one file kept aside byte for byte). Returns the new
    // store, the log and the file kept aside.
    struct Reopened {
        std::unique_ptr<KeyValueStore> store;
        std::string log;
        fs::path aside;
    };
    Reopened openDamaged(const std::function<void(const fs::path&)>& damage) {
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        damage(file());
        const std::string damagedBytes = readBytes(file());

        Reopened out;
        testing::internal::CaptureStderr();
        out.store = open();
        out.log = testing::internal::GetCapturedStderr();
        EXPECT_NE(out.store, nullptr);
        EXPECT_EQ(std::count(out.log.begin(), out.log.end(), '\n'), 1) << out.log;
        EXPECT_NE(out.log.find("damaged"), std::string::npos) << out.log;
        const auto aside = asideFiles();
        EXPECT_EQ(aside.size(), 1u);
        if (aside.empty()) return out;
        out.aside = aside[0];
        EXPECT_EQ(readBytes(out.aside), damagedBytes);
        return out;
    }

    fs::path dir_;
};

// "motorCycle_userData.sqlite.damaged-YYYYMMDD-HHMMSS", with "-N" when that name was taken.
bool isTimestampedAsideName(const std::string& name) {
    const std::string prefix = std::string(kName) + ".sqlite.damaged-";
    if (!name.starts_with(prefix)) return false;
    const std::string stamp = name.substr(prefix.size());
    const auto digits = [&](std::size_t from, std::size_t count) {
        return stamp.size() >= from + count &&
               std::all_of(stamp.begin() + static_cast<std::ptrdiff_t>(from),
                           stamp.begin() + static_cast<std::ptrdiff_t>(from + count), ::isdigit);
    };
    if (!digits(0, 8) || stamp.size() < 15 || stamp[8] != '-' || !digits(9, 6)) return false;
    return stamp.size() == 15 || (stamp[15] == '-' && digits(16, stamp.size() - 16) && stamp.size() > 16);
}

void writeBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Runs SQL on the file directly, as another program (or an older layout) would have left it.
void rawSql(const fs::path& path, const char* sql, const char* more = nullptr) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK && more != nullptr) rc = sqlite3_exec(db, more, nullptr, nullptr, nullptr);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << sql << (more != nullptr ? more : "");
}

// The store table as the game makes it, and a trigger that would quietly undo a save.
constexpr const char* kStoreTable = "CREATE TABLE store(key TEXT PRIMARY KEY, type TEXT NOT NULL, value NOT NULL)";
constexpr const char* kDeleteMarkerTrigger =
    "CREATE TRIGGER forget AFTER UPDATE ON store BEGIN DELETE FROM store WHERE key = 'marker'; END";

// The bytes of a sound store holding a few values, made at `path` by the store itself.
// The ghost every valid store of these tests holds beside its values.
const std::vector<std::uint8_t> kSavedGhost = {'M', 'C', 1, 2, 3, 250, 0, 7};

std::string validStoreBytes(const fs::path& path) {
    {
        std::string error;
        auto store = KeyValueStore::open(path.parent_path(), path.stem().string(), error);
        store->writeNumber("money", 1234);
        store->writeBoolean("marker", true);
        store->writeNumbers("times", std::vector<double>{1.5, 2.5});
        store->writeGhost("best:3", kSavedGhost);
        store->writeThrough();
    }
    return readBytes(path);
}

std::string withHeaderByte(std::string bytes, std::size_t offset, char value) {
    bytes.at(offset) = value;
    return bytes;
}

// --- values -----------------------------------------------------------------------------------

TEST_F(StoreTest, StoreValuesRoundTripEveryTypeExactly) {
    const std::vector<double> numbers = {99, 91919191, 0.7 + 0.1 + 0.1, -2.5, 1e-300, 0.1 + 0.2, 9007199254740992.0};
    const std::vector<bool> flags = {false, true, true, false, false, false, false, false,
                                     false, false, true, false, true, false, false};
    {
        auto store = open();
        store->writeNumber("money", 1234);
        store->writeNumber("level", 0.123456789012345678);
        store->writeBoolean("on", true);
        store->writeBoolean("off", false);
        store->writeNumbers("times", numbers);
        store->writeNumbers("none", std::vector<double>{});
        store->writeBooleans("flags", flags);
        store->writeBooleans("noFlags", {});
        // Reads see writes before the write-through.
        EXPECT_EQ(store->readNumber("money"), 1234);
        ASSERT_TRUE(store->writeThrough());
    }
    auto store = open();
    EXPECT_EQ(store->readNumber("money"), 1234);
    EXPECT_EQ(store->readNumber("level"), 0.123456789012345678);
    EXPECT_EQ(store->readBoolean("on"), true);
    EXPECT_EQ(store->readBoolean("off"), false);
    EXPECT_EQ(store->readNumbers("times"), numbers);
    EXPECT_EQ(store->readNumbers("none"), std::vector<double>{});
    EXPECT_EQ(store->readBooleans("flags"), flags);
    EXPECT_EQ(store->readBooleans("noFlags"), std::vector<bool>{});
    EXPECT_EQ(store->keys(), (std::vector<std::string>{"flags", "level", "money", "noFlags", "none", "off", "on", "times"}));
}

TEST_F(StoreTest, StoreValuesMissingOrOtherTypeReadAsNothing) {
    auto store = open();
    store->writeNumber("n", 1);
    store->writeBoolean("b", true);
    store->writeNumbers("ns", std::vector<double>{1});
    store->writeBooleans("bs", {true});
    ASSERT_TRUE(store->writeThrough());
    store = open();

    struct Case {
        const char* key;
        bool number, boolean, numbers, booleans;
    };
    for (const Case& c : {Case{"n", true, false, false, false}, Case{"b", false, true, false, false},
                          Case{"ns", false, false, true, false}, Case{"bs", false, false, false, true},
                          Case{"missing", false, false, false, false}}) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(store->has(c.key), std::string(c.key) != "missing");
        EXPECT_EQ(store->readNumber(c.key).has_value(), c.number);
        EXPECT_EQ(store->readBoolean(c.key).has_value(), c.boolean);
        EXPECT_EQ(store->readNumbers(c.key).has_value(), c.numbers);
        EXPECT_EQ(store->readBooleans(c.key).has_value(), c.booleans);
    }
}

TEST_F(StoreTest, StoreValuesRewriteChangesTypeAndRemoveDeletes) {
    {
        auto store = open();
        store->writeNumber("k", 5);
        store->writeNumber("gone", 1);
        ASSERT_TRUE(store->writeThrough());
        store->writeBoolean("k", true);
        store->remove("gone");
        EXPECT_FALSE(store->has("gone"));
        ASSERT_TRUE(store->writeThrough());
    }
    auto store = open();
    EXPECT_EQ(store->readBoolean("k"), true);
    EXPECT_FALSE(store->readNumber("k"));
    EXPECT_FALSE(store->has("gone"));
}

TEST_F(StoreTest, StoreValuesKeysAreDataNotSql) {
    const std::string hostile = "x'); DROP TABLE store; --";
    {
        auto store = open();
        store->writeNumber(hostile, 7);
        store->writeNumber("plain", 8);
        ASSERT_TRUE(store->writeThrough());
    }
    auto store = open();
    EXPECT_EQ(store->readNumber(hostile), 7);
    EXPECT_EQ(store->readNumber("plain"), 8);
    EXPECT_TRUE(asideFiles().empty());
}

TEST_F(StoreTest, StoreValuesNonFiniteNumbersAreRefused) {
    auto store = open();
    store->writeNumber("n", 1);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(store->writeNumber("n", std::numeric_limits<double>::quiet_NaN()));
    EXPECT_FALSE(store->writeNumbers("ns", std::vector<double>{1, std::numeric_limits<double>::infinity()}));
    EXPECT_NE(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(store->readNumber("n"), 1);
    EXPECT_FALSE(store->has("ns"));
    EXPECT_TRUE(store->writeThrough());
}

// A row another program wrote with an unknown type or a malformed value is present but unreadable.
TEST_F(StoreTest, StoreValuesMalformedRowsArePresentButReadAsNothing) {
    open()->writeThrough();
    rawSql(file(), "INSERT INTO store VALUES('odd', 'colour', 'red'), ('badNumbers', 'numbers', '1,x,3'),"
                   "('badFlags', 'booleans', '01a'), ('textNumber', 'number', 'seven'), ('good', 'number', 3)");
    auto store = open();
    EXPECT_TRUE(store->has("odd"));
    EXPECT_FALSE(store->readNumbers("badNumbers"));
    EXPECT_FALSE(store->readBooleans("badFlags"));
    EXPECT_FALSE(store->readNumber("textNumber"));
    EXPECT_EQ(store->readNumber("good"), 3);
    EXPECT_TRUE(asideFiles().empty());
}

// --- what another process sees ------------------------------------------------------------------

TEST_F(StoreTest, StoreWriteThroughWritesAreInvisibleUntilCommitted) {
    auto writer = open();
    writer->writeNumber("a", 1);
    EXPECT_FALSE(open()->has("a"));
    ASSERT_TRUE(writer->writeThrough());
    EXPECT_EQ(open()->readNumber("a"), 1);
    // Writes that never reach a write-through are lost with the store.
    writer->writeNumber("a", 2);
    writer.reset();
    EXPECT_EQ(open()->readNumber("a"), 1);
}

TEST_F(StoreTest, StoreWriteThroughFailureKeepsStoreUsableAndRetriesEverything) {
    auto store = open();
    store->writeNumber("a", 1);
    ASSERT_TRUE(store->writeThrough());

    // Fault: the rollback journal cannot be created (works even for a privileged user).
    const fs::path journal = file().string() + "-journal";
    fs::create_directory(journal);
    store->writeNumber("a", 2);
    store->writeBoolean("b", true);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(store->writeThrough());
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("save store: "), std::string::npos);
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
    EXPECT_EQ(store->readNumber("a"), 2);  // the fields in memory stay

    fs::remove(journal);
    {
        auto other = open();  // the file still holds the old state, whole
        EXPECT_EQ(other->readNumber("a"), 1);
        EXPECT_FALSE(other->has("b"));
    }
    store->writeNumber("c", 3);
    ASSERT_TRUE(store->writeThrough());
    auto after = open();
    EXPECT_EQ(after->readNumber("a"), 2);
    EXPECT_EQ(after->readBoolean("b"), true);
    EXPECT_EQ(after->readNumber("c"), 3);
}

// --- opening --------------------------------------------------------------------------------------

// --- the ghosts' table ------------------------------------------------------------------------------

TEST_F(StoreTest, StoreGhostsRoundTripAndCommitWithTheValues) {
    std::vector<std::uint8_t> bytes(30000);
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 7);
    {
        auto store = open();
        store->writeGhost("best:3", bytes);
        store->writeGhost("empty", {});
        store->writeNumber("money", 5);
        EXPECT_EQ(store->readGhost("best:3"), bytes);
        EXPECT_FALSE(open()->readGhost("best:3")) << "seen before the write-through";
        ASSERT_TRUE(store->writeThrough());
    }
    auto again = open();
    EXPECT_EQ(again->readGhost("best:3"), bytes);
    EXPECT_EQ(again->readGhost("empty"), std::vector<std::uint8_t>{});
    EXPECT_FALSE(again->readGhost("best:4"));
    EXPECT_FALSE(again->has("best:3")) << "a ghost is no value";
    again->removeGhost("best:3");
    ASSERT_TRUE(again->writeThrough());
    EXPECT_FALSE(open()->readGhost("best:3"));
}

TEST_F(StoreTest, StoreGhostsAnOlderStoreGainsTheirTableAndKeepsItsValues) {
    rawSql(file(), kStoreTable, "INSERT INTO store VALUES('money', 'number', 321)");
    {
        std::string log;
        testing::internal::CaptureStderr();
        auto store = open();
        log = testing::internal::GetCapturedStderr();
        EXPECT_EQ(log, "");
        EXPECT_EQ(store->readNumber("money"), 321);
        store->writeGhost("best:1", {1, 2, 3});
        ASSERT_TRUE(store->writeThrough());
    }
    EXPECT_TRUE(asideFiles().empty());
    EXPECT_EQ(open()->readGhost("best:1"), (std::vector<std::uint8_t>{1, 2, 3}));
    // A ghost row whose data is no blob reads as missing.
    rawSql(file(), "INSERT INTO ghosts VALUES('text', 'not bytes')");
    auto store = open();
    EXPECT_FALSE(store->readGhost("text"));
    EXPECT_EQ(store->readNumber("money"), 321);
}

TEST_F(StoreTest, StoreOpenMakesAMissingDirectory) {
    std::string error;
    auto store = KeyValueStore::open(dir_ / "a" / "b", kName, error);
    ASSERT_NE(store, nullptr) << error;
    EXPECT_EQ(store->path(), dir_ / "a" / "b" / "motorCycle_userData.sqlite");
    store->writeNumber("x", 1);
    EXPECT_TRUE(store->writeThrough());
}

TEST_F(StoreTest, StoreOpenInAnImpossibleDirectoryGivesNothingAndAReason) {
    writeBytes(dir_ / "plainFile", "not a directory");
    for (const fs::path& where : {dir_ / "plainFile", dir_ / "plainFile" / "below", fs::path()}) {
        SCOPED_TRACE(where.string());
        std::string error;
        EXPECT_EQ(KeyValueStore::open(where, kName, error), nullptr);
        EXPECT_NE(error, "");
    }
}

TEST_F(StoreTest, StoreOpenOfSomethingThatIsNoFileGivesNothingAndAReason) {
    ASSERT_EQ(::mkfifo(file().c_str(), 0600), 0);  // reading it would block for ever
    std::string error;
    EXPECT_EQ(KeyValueStore::open(dir_, kName, error), nullptr);
    EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
    fs::remove(file());
    fs::create_directory(file());
    EXPECT_EQ(KeyValueStore::open(dir_, kName, error), nullptr);
    EXPECT_TRUE(fs::is_directory(file()));  // the player's own, left where it is
    EXPECT_TRUE(asideFiles().empty());
}

// Builds a valid store big enough to span several pages, then scribbles over its middle.
std::string corruptedStoreBytes(const fs::path& path) {
    {
        std::string error;
        auto store = KeyValueStore::open(path.parent_path(), path.stem().string(), error);
        for (int i = 0; i < 400; ++i) store->writeNumbers("key" + std::to_string(i), std::vector<double>(15, i));
        store->writeThrough();
    }
    std::string bytes = readBytes(path);
    for (std::size_t i = 4096; i < bytes.size() && i < 4096 * 3; ++i) bytes[i] = static_cast<char>(i * 7);
    return bytes;
}

TEST_F(StoreTest, StoreDamageIsSetAsideAndANewStoreStarts) {
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> damage;
    };
    const std::vector<Case> cases = {
        {"garbage bytes", [](const fs::path& p) { writeBytes(p, std::string(3000, '\x5a') + "not sqlite"); }},
        {"a header and nothing behind it", [](const fs::path& p) { writeBytes(p, std::string("SQLite format 3\0", 16) + std::string(200, '\xff')); }},
        {"scribbled pages", [](const fs::path& p) { writeBytes(p, corruptedStoreBytes(p)); }},
        {"another program's database", [](const fs::path& p) { rawSql(p, "CREATE TABLE scores(name, points)"); }},
        {"another table layout", [](const fs::path& p) { rawSql(p, "CREATE TABLE store(key INTEGER PRIMARY KEY, v)"); }},
        {"a single byte", [](const fs::path& p) { writeBytes(p, "x"); }},
        {"another program's empty database", [](const fs::path& p) { rawSql(p, "PRAGMA user_version = 7"); }},
        {"a few bytes of text", [](const fs::path& p) { writeBytes(p, "{}\n"); }},
        {"a schema format SQLite does not know (header byte 47)",
         [](const fs::path& p) { writeBytes(p, withHeaderByte(validStoreBytes(p), 47, 9)); }},
        {"a trigger the game did not make", [](const fs::path& p) { rawSql(p, kStoreTable, kDeleteMarkerTrigger); }},
        {"a view beside the store", [](const fs::path& p) { rawSql(p, kStoreTable, "CREATE VIEW everything AS SELECT * FROM store"); }},
        {"an index of its own", [](const fs::path& p) { rawSql(p, kStoreTable, "CREATE INDEX byType ON store(type)"); }},
        {"the store table written another way",
         [](const fs::path& p) { rawSql(p, "CREATE TABLE store(key TEXT PRIMARY KEY, type TEXT NOT NULL, value NOT NULL, extra)"); }},
        {"the ghosts' table written another way",
         [](const fs::path& p) { rawSql(p, kStoreTable, "CREATE TABLE ghosts(key TEXT PRIMARY KEY, data BLOB NOT NULL, extra)"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto [store, log, aside] = openDamaged(c.damage);
        ASSERT_NE(store, nullptr);
        ASSERT_FALSE(aside.empty());
        EXPECT_TRUE(store->keys().empty());
        EXPECT_TRUE(isTimestampedAsideName(aside.filename().string())) << aside;
        EXPECT_NE(log.find(aside.filename().string()), std::string::npos) << log;

        store->writeNumber("fresh", 1);
        ASSERT_TRUE(store->writeThrough());
        store.reset();
        EXPECT_EQ(open()->readNumber("fresh"), 1);
    }
}

// A file SQLite can read but the game could never save to, or whose schema could change what a
// save does, is set aside too; the values that could be read go on in the new store.
TEST_F(StoreTest, StoreDamageReadableValuesAreCarriedIntoTheNewStore) {
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> damage;
    };
    const std::vector<Case> cases = {
        {"a write version SQLite only reads (header byte 18)",
         [](const fs::path& p) { writeBytes(p, withHeaderByte(validStoreBytes(p), 18, 3)); }},
        {"a trigger that deletes the marker on update",
         [](const fs::path& p) {
             validStoreBytes(p);
             rawSql(p, kDeleteMarkerTrigger);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto [store, log, aside] = openDamaged(c.damage);
        ASSERT_NE(store, nullptr);
        ASSERT_FALSE(aside.empty());
        EXPECT_NE(log.find("3 values"), std::string::npos) << log;

        EXPECT_EQ(store->readNumber("money"), 1234);
        EXPECT_EQ(store->readBoolean("marker"), true);
        EXPECT_EQ(store->readNumbers("times"), (std::vector<double>{1.5, 2.5}));
        EXPECT_EQ(store->readGhost("best:3"), kSavedGhost) << "the ghosts go on with the values";
        // Saves land, and an update keeps every row.
        store->writeNumber("money", 99);
        testing::internal::CaptureStderr();
        ASSERT_TRUE(store->writeThrough());
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        store.reset();
        auto again = open();
        EXPECT_EQ(again->readNumber("money"), 99);
        EXPECT_EQ(again->readBoolean("marker"), true);
        EXPECT_EQ(again->readGhost("best:3"), kSavedGhost);
        EXPECT_EQ(asideFiles().size(), 1u);
    }
}

// A store of forty rows, as a career has, each key's value telling it apart.
void writeFortyRows(KeyValueStore& store) {
    for (int i = 0; i < 40; ++i) store.writeNumbers("key" + std::to_string(i), std::vector<double>(15, i));
    store.writeBoolean("marker", true);
}

int pageSize(const std::string& bytes) {
    const int size = (static_cast<unsigned char>(bytes[16]) << 8) | static_cast<unsigned char>(bytes[17]);
    return size == 1 ? 65536 : size;
}

// The page number of a schema object of a store file.
int rootPage(const fs::path& path, const char* name) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, "SELECT rootpage FROM sqlite_schema WHERE name = ?1", -1, &statement, nullptr);
    sqlite3_bind_text(statement, 1, name, -1, SQLITE_STATIC);
    const int page = sqlite3_step(statement) == SQLITE_ROW ? sqlite3_column_int(statement, 0) : 0;
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return page;
}

// Damage that leaves every row of the table readable by a plain scan: whatever the free-page list
// or the key index say, every value goes on in the new store.
TEST_F(StoreTest, StoreDamageEveryRowThatReadsIsKept) {
    constexpr const char* kIndex = "sqlite_autoindex_store_1";
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> damage;
    };
    const std::vector<Case> cases = {
        {"the header's free-page count changed (byte 39 set to 1)",
         [](const fs::path& p) {
             {
                 std::string error;
                 auto store = KeyValueStore::open(p.parent_path(), kName, error);
                 writeFortyRows(*store);
                 store->writeThrough();
             }
             writeBytes(p, withHeaderByte(readBytes(p), 39, 1));
         }},
        {"the key index page zeroed",
         [](const fs::path& p) {
             {
                 std::string error;
                 auto store = KeyValueStore::open(p.parent_path(), kName, error);
                 writeFortyRows(*store);
                 store->writeThrough();
             }
             std::string bytes = readBytes(p);
             const int page = rootPage(p, kIndex);
             ASSERT_GT(page, 1);
             const std::size_t size = static_cast<std::size_t>(pageSize(bytes));
             std::fill_n(bytes.begin() + static_cast<std::ptrdiff_t>((page - 1) * size), size, '\0');
             writeBytes(p, bytes);
         }},
        {"one cell missing from the key index",
         [](const fs::path& p) {
             // The index page of the store before its last row went in, over the store with it.
             std::string before;
             {
                 std::string error;
                 auto store = KeyValueStore::open(p.parent_path(), kName, error);
                 for (int i = 0; i < 40; ++i) store->writeNumbers("key" + std::to_string(i), std::vector<double>(15, i));
                 store->writeThrough();
                 before = readBytes(p);
                 store->writeBoolean("marker", true);
                 store->writeThrough();
             }
             std::string bytes = readBytes(p);
             const int page = rootPage(p, kIndex);
             ASSERT_GT(page, 1);
             const std::size_t size = static_cast<std::size_t>(pageSize(bytes));
             const auto at = static_cast<std::ptrdiff_t>((page - 1) * size);
             std::copy_n(before.begin() + at, size, bytes.begin() + at);
             writeBytes(p, bytes);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto [store, log, aside] = openDamaged(c.damage);
        ASSERT_NE(store, nullptr);
        EXPECT_NE(log.find("with the 41 values"), std::string::npos) << log;
        ASSERT_EQ(store->keys().size(), 41u);
        for (int i = 0; i < 40; ++i) EXPECT_EQ(store->readNumbers("key" + std::to_string(i)), std::vector<double>(15, i));
        EXPECT_EQ(store->readBoolean("marker"), true);
        const auto notice = store->takeNotice();
        ASSERT_TRUE(notice.has_value());
        EXPECT_EQ(notice->kind, KeyValueStore::Notice::Kind::Damaged);
        EXPECT_NE(notice->text.find("41 values"), std::string::npos) << notice->text;
        store.reset();
        // The new store is sound: it opens again without a word.
        testing::internal::CaptureStderr();
        auto again = open();
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        EXPECT_EQ(again->keys().size(), 41u);
    }
}

// --- files that are not the game's ------------------------------------------------------------

// Every file in a folder with its bytes.
std::map<std::string, std::string> filesIn(const fs::path& dir) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.is_regular_file()) files[entry.path().filename().string()] = readBytes(entry.path());
    return files;
}

// Another program's database in write-ahead-log mode, with its log and index files beside it, left
// open by that program while the game starts.
struct ForeignWalDatabase {
    explicit ForeignWalDatabase(const fs::path& path) {
        sqlite3_open(path.c_str(), &db);
        sqlite3_exec(db,
                     "PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0;"
                     "CREATE TABLE scores(name, points); INSERT INTO scores VALUES('a', 1), ('b', 2);",
                     nullptr, nullptr, nullptr);
    }
    ~ForeignWalDatabase() { sqlite3_close(db); }
    sqlite3* db = nullptr;
};

TEST_F(StoreTest, StoreForeignFilesAreLeftByteForByte) {
    const fs::path elsewhere = dir_ / "elsewhere";
    const fs::path saves = dir_ / "saves";
    const fs::path store = saves / (std::string(kName) + ".sqlite");
    struct Case {
        const char* what;
        std::function<void()> make;
    };
    const std::vector<Case> cases = {
        {"a link to another program's write-ahead-log database",
         [&] { fs::create_symlink(elsewhere / "theirs.db", store); }},
        {"a link to nothing", [&] { fs::create_symlink(elsewhere / "missing.db", store); }},
        {"a link to a folder", [&] {
             fs::create_directory(elsewhere / "folder");
             fs::create_symlink(elsewhere / "folder", store);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(elsewhere);
        fs::remove_all(saves);
        fs::create_directories(elsewhere);
        fs::create_directories(saves);
        ForeignWalDatabase theirs(elsewhere / "theirs.db");
        c.make();
        const auto before = filesIn(elsewhere);
        ASSERT_GE(before.size(), 3u);  // the database, its log and its index

        testing::internal::CaptureStderr();
        std::string error;
        auto opened = KeyValueStore::open(saves, kName, error);
        const std::string log = testing::internal::GetCapturedStderr();
        if (opened) {
            // Set aside as a link to the same file, and a new store made in the save folder.
            EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(store)));
            opened->writeNumber("x", 1);
            EXPECT_TRUE(opened->writeThrough());
            opened.reset();
            const auto aside = asideFiles();
            ASSERT_EQ(aside.size(), 0u);  // a link is no regular file; find it by name
        } else {
            EXPECT_NE(error, "");
        }
        EXPECT_EQ(filesIn(elsewhere), before) << log << error;
        for (const auto& entry : fs::directory_iterator(saves))
            EXPECT_TRUE(entry.path().filename().string().starts_with(kName)) << entry.path();
    }
}

// The game's own store in write-ahead-log mode cannot be: a database in that mode where the store
// should be is kept aside with its bytes exactly as found, its log beside it.
TEST_F(StoreTest, StoreDamageOfAWriteAheadLogDatabaseKeepsItsBytes) {
    std::optional<ForeignWalDatabase> theirs;
    std::string log;
    auto [store, line, aside] = openDamaged([&](const fs::path& p) {
        theirs.emplace(p);
        log = readBytes(p.string() + "-wal");
    });
    ASSERT_FALSE(log.empty());
    ASSERT_NE(store, nullptr);
    ASSERT_FALSE(aside.empty());
    EXPECT_NE(line.find("write-ahead-log"), std::string::npos) << line;
    EXPECT_EQ(readBytes(aside.string() + "-wal"), log);
    EXPECT_FALSE(fs::exists(file().string() + "-wal"));
}

TEST_F(StoreTest, StoreOpenThroughALinkToAStoreSavesThere) {
    const fs::path elsewhere = dir_ / "other-disk";
    const fs::path saves = dir_ / "saves";
    fs::create_directories(elsewhere);
    fs::create_directories(saves);
    validStoreBytes(elsewhere / (std::string(kName) + ".sqlite"));
    fs::create_symlink(elsewhere / (std::string(kName) + ".sqlite"), saves / (std::string(kName) + ".sqlite"));
    std::string error;
    {
        testing::internal::CaptureStderr();
        auto store = KeyValueStore::open(saves, kName, error);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        ASSERT_NE(store, nullptr) << error;
        EXPECT_EQ(store->readNumber("money"), 1234);
        store->writeNumber("money", 77);
        ASSERT_TRUE(store->writeThrough());
    }
    EXPECT_TRUE(fs::is_symlink(saves / (std::string(kName) + ".sqlite")));
    auto direct = KeyValueStore::open(elsewhere, kName, error);
    EXPECT_EQ(direct->readNumber("money"), 77);
}

// --- one copy at a time ---------------------------------------------------------------------------

TEST_F(StoreTest, StoreOpenInAnotherCopyReadsAndNeverWrites) {
    validStoreBytes(file());
    auto first = open();
    ASSERT_TRUE(first->takeNotice() == std::nullopt);
    const auto before = filesIn(dir_);

    // A second copy: another process holding the folder, then a second store of this one.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::cerr.rdbuf(nullptr);
        std::string error;
        auto second = KeyValueStore::open(dir_, kName, error);
        if (!second || !second->savesBlocked() || second->readNumber("money") != 1234.0) _exit(1);
        second->writeNumber("money", 1);
        _exit(second->writeThrough() ? 2 : 0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;

    testing::internal::CaptureStderr();
    std::string error;
    auto second = KeyValueStore::open(dir_, kName, error);
    const std::string log = testing::internal::GetCapturedStderr();
    ASSERT_NE(second, nullptr) << error;
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
    EXPECT_NE(log.find("another copy"), std::string::npos) << log;
    const auto notice = second->takeNotice();
    ASSERT_TRUE(notice.has_value());
    EXPECT_EQ(notice->kind, KeyValueStore::Notice::Kind::OpenElsewhere);
    EXPECT_EQ(second->readNumber("money"), 1234);
    second->writeNumber("money", 1);
    EXPECT_FALSE(second->writeThrough());
    second.reset();
    EXPECT_EQ(filesIn(dir_), before);

    // Once the first copy has gone, the next one holds the folder and saves.
    first.reset();
    auto next = open();
    EXPECT_FALSE(next->savesBlocked());
    next->writeNumber("money", 5);
    EXPECT_TRUE(next->writeThrough());
}

// A failed save tells the player once, with the keys that did not reach the file.
TEST_F(StoreTest, StoreWriteThroughFailureNoticeNamesWhatWasNotKept) {
    auto store = open();
    store->writeNumber("money", 1);
    store->writeNumber("same", 3);
    ASSERT_TRUE(store->writeThrough());
    EXPECT_FALSE(store->takeNotice().has_value());

    const fs::path journal = file().string() + "-journal";
    fs::create_directory(journal);
    store->writeNumber("money", 2);
    store->writeNumber("same", 3);  // written again, unchanged
    testing::internal::CaptureStderr();
    EXPECT_FALSE(store->writeThrough());
    EXPECT_FALSE(store->writeThrough());
    testing::internal::GetCapturedStderr();
    const auto notice = store->takeNotice();
    ASSERT_TRUE(notice.has_value());
    EXPECT_EQ(notice->kind, KeyValueStore::Notice::Kind::CannotSave);
    EXPECT_FALSE(store->takeNotice().has_value());  // once
    EXPECT_EQ(store->unsavedChanges(), std::vector<std::string>{"money"});
    fs::remove(journal);
    testing::internal::CaptureStderr();
    EXPECT_TRUE(store->writeThrough());
    testing::internal::GetCapturedStderr();
    EXPECT_TRUE(store->unsavedChanges().empty());
}

// Makes every write past `bytes` of any file fail, as a full disk does, while in scope.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        previous_ = ::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved_;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() { lift(); }
    void lift() {
        if (lifted_) return;
        lifted_ = true;
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        ::signal(SIGXFSZ, previous_);
    }

private:
    rlimit saved_{};
    sighandler_t previous_ = SIG_DFL;
    bool lifted_ = false;
};

// A sound store that cannot be written just now is no damage: it is kept and played from memory,
// the problem is said once, and a later save lands everything.
TEST_F(StoreTest, StoreThatCannotBeWrittenNowIsKeptAndSavesTryAgain) {
    validStoreBytes(file());
    const std::string before = readBytes(file());
    FileSizeLimit fullDisk(256);  // the journal of any write needs more

    testing::internal::CaptureStderr();
    auto store = open();
    const std::string opening = testing::internal::GetCapturedStderr();
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(std::count(opening.begin(), opening.end(), '\n'), 1) << opening;
    EXPECT_NE(opening.find("cannot write"), std::string::npos) << opening;
    EXPECT_EQ(opening.find("damaged"), std::string::npos) << opening;
    EXPECT_EQ(store->readNumber("money"), 1234);

    store->writeNumber("money", 5);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(store->writeThrough());
    store->writeNumber("money", 6);
    EXPECT_FALSE(store->writeThrough());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");  // said once, at the start
    EXPECT_EQ(readBytes(file()), before);

    fullDisk.lift();
    testing::internal::CaptureStderr();
    EXPECT_TRUE(store->writeThrough());
    const std::string landed = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(landed.begin(), landed.end(), '\n'), 1) << landed;
    store.reset();
    EXPECT_TRUE(asideFiles().empty());
    EXPECT_EQ(open()->readNumber("money"), 6);
}

// The same when the file's permissions forbid writing: SQLite opens it read-only, and once the
// permissions allow it a save opens the file for writing again. Runs as an unprivileged user in
// a child process (root may write anything).
TEST_F(StoreTest, StoreThePermissionsForbidWritingIsKeptAndSavesTryAgain) {
    validStoreBytes(file());
    fs::permissions(dir_, fs::perms(0555));
    fs::permissions(file(), fs::perms(0444));
    int toChild[2], toParent[2];
    ASSERT_EQ(::pipe(toChild), 0);
    ASSERT_EQ(::pipe(toParent), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) _exit(10);
        testing::internal::CaptureStderr();
        std::string error;
        auto store = KeyValueStore::open(dir_, kName, error);
        const std::string opening = testing::internal::GetCapturedStderr();
        if (!store) _exit(11);
        if (opening.find("cannot write") == std::string::npos) _exit(12);
        if (store->readNumber("money") != 1234.0) _exit(13);
        store->writeNumber("money", 7);
        if (store->writeThrough()) _exit(14);
        char go = 0;
        if (::write(toParent[1], "r", 1) != 1 || ::read(toChild[0], &go, 1) != 1) _exit(15);
        if (!store->writeThrough()) _exit(16);  // the permissions allow it now
        _exit(0);
    }
    char ready = 0;
    ASSERT_EQ(::read(toParent[0], &ready, 1), 1);
    fs::permissions(dir_, fs::perms(0777));
    fs::permissions(file(), fs::perms(0666));
    ASSERT_EQ(::write(toChild[1], "g", 1), 1);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    for (int fd : {toChild[0], toChild[1], toParent[0], toParent[1]}) ::close(fd);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the child failed check " << WEXITSTATUS(status);
    EXPECT_TRUE(asideFiles().empty());
    EXPECT_EQ(open()->readNumber("money"), 7);
}

TEST_F(StoreTest, StoreDamageTwiceInOneSecondKeepsBothFiles) {
    for (const char* bytes : {"first garbage", "second garbage"}) {
        writeBytes(file(), std::string(bytes) + std::string(600, '#'));
        testing::internal::CaptureStderr();
        open();
        testing::internal::GetCapturedStderr();
    }
    std::vector<std::string> kept;
    for (const auto& p : asideFiles()) kept.push_back(readBytes(p).substr(0, 6));
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(kept, (std::vector<std::string>{"first ", "second"}));
}

// --- a process killed while it saves ----------------------------------------------------------------

constexpr int kCrashKeys = 1500;

std::string crashKey(int i) { return "entry" + std::to_string(i); }
// A ghost's bytes of a version, as large as a long run's.
std::vector<std::uint8_t> crashGhost(std::int32_t version) {
    return std::vector<std::uint8_t>(40000 + static_cast<std::size_t>(version % 97), static_cast<std::uint8_t>(version));
}

// The child: saves ever newer complete states (every key carries the version) and reports each
// committed version on `report`, until it is killed.
[[noreturn]] void saveForever(const fs::path& dir, int report) {
    std::string error;
    auto store = KeyValueStore::open(dir, kName, error);
    if (!store) _exit(3);
    for (auto version = static_cast<std::int32_t>(store->readNumber("version").value_or(0)) + 1;; ++version) {
        for (int i = 0; i < kCrashKeys; ++i) {
            store->writeNumbers(crashKey(i), std::vector<double>(15, version));
            store->writeBooleans(crashKey(i) + "flags", std::vector<bool>(15, version % 2 == 1));
        }
        store->writeNumber("version", version);
        store->writeGhost("run", crashGhost(version));
        if (!store->writeThrough()) _exit(4);
        if (::write(report, &version, sizeof version) != sizeof version) _exit(5);
    }
}

TEST_F(StoreTest, StoreCrashKillDuringSaveLeavesOldOrNewStateWhole) {
    std::mt19937 random(20240601);
    std::int32_t known = 0;  // the version the store held before this run
    int runsThatMovedOn = 0;
    for (int run = 0; run < 20; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        int pipeEnds[2];
        ASSERT_EQ(::pipe(pipeEnds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipeEnds[0]);
            saveForever(dir_, pipeEnds[1]);
        }
        ::close(pipeEnds[1]);
        // Half the runs wait for a first commit so the kill lands inside the save loop; the others
        // may also strike while the child opens the store.
        std::int32_t committed = known;
        if (run % 2 == 0) {
            ASSERT_EQ(::read(pipeEnds[0], &committed, sizeof committed), static_cast<ssize_t>(sizeof committed));
        }
        std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 40000)(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped by itself with " << WEXITSTATUS(status);
        for (std::int32_t v; ::read(pipeEnds[0], &v, sizeof v) == static_cast<ssize_t>(sizeof v);) committed = v;
        ::close(pipeEnds[0]);

        testing::internal::CaptureStderr();
        auto store = open();
        const std::string log = testing::internal::GetCapturedStderr();
        ASSERT_NE(store, nullptr);
        EXPECT_EQ(log, "");
        ASSERT_TRUE(asideFiles().empty());
        const auto version = static_cast<std::int32_t>(store->readNumber("version").value_or(0));
        // A reported commit survives; the one after it may or may not have completed.
        ASSERT_TRUE(version == committed || version == committed + 1) << version << " after " << committed;
        if (version > 0) {
            const std::vector<double> numbers(15, version);
            const std::vector<bool> flags(15, version % 2 == 1);
            for (int i = 0; i < kCrashKeys; ++i) {
                ASSERT_EQ(store->readNumbers(crashKey(i)), numbers) << crashKey(i);
                ASSERT_EQ(store->readBooleans(crashKey(i) + "flags"), flags) << crashKey(i);
            }
            ASSERT_EQ(store->readGhost("run"), crashGhost(version));
        }
        runsThatMovedOn += version > known ? 1 : 0;
        known = version;
    }
    EXPECT_GE(runsThatMovedOn, 10);  // every waiting run committed at least once
}

}  // namespace
