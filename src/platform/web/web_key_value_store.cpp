// The save store in the browser: the same KeyValueStore, kept as one text file in the page's
// persisted file system (IndexedDB behind emscripten's IDBFS, mounted at /saves by the page).
//
// File `<directory>/<name>.store`:
//   store 1
//   <key> TAB <type> TAB <value>       one line per key; the types and value texts are those of
//                                      the desktop store ("number", "boolean", "numbers",
//                                      "booleans"); a key's '\', TAB and newline are escaped
//   ghosts/<key> TAB ghost TAB <hex>   one line per row of the ghosts' table, its bytes in hex
//   checksum <16 hex digits>           FNV-1a 64 of every byte above this line
// A write-through rewrites the whole file next to it and renames it over the old one, then asks
// the page to copy the file system to IndexedDB, which it does in one IndexedDB transaction: a
// tab closed at any moment leaves the previous or the new file, whole. A file that fails its
// checksum or does not parse is renamed aside (kept for the player) and a new store starts with
// every row that could still be read from it.

#include <emscripten.h>
#include <sys/stat.h>
#include <utime.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iostream>
#include <sstream>

#include "platform/store/key_value_store.h"
#include "platform/store/save_folder.h"
#include "platform/store/set_aside.h"
#include "platform/store/value_codec.h"

namespace platform {

namespace {

namespace fs = std::filesystem;

using namespace platform::value_codec;

constexpr std::string_view kHeader = "store 1";
constexpr std::string_view kGhost = "ghost";
// Ghost rows share the file with the values under this prefix (no value's key has a '/').
constexpr std::string_view kGhostPrefix = "ghosts/";

// The file's lines between header and checksum: key (unescaped) to "type TAB value", as read.
using Rows = std::map<std::string, std::string, std::less<>>;

std::uint64_t fnv1a(std::string_view bytes) {
    std::uint64_t h = 0xcbf29ce484222325ULL;
    for (unsigned char c : bytes) {
        h ^= c;
        h *= 0x100000001b3ULL;
    }
    return h;
}

std::string hexOf(const std::vector<std::uint8_t>& bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    text.reserve(bytes.size() * 2);
    for (std::uint8_t b : bytes) {
        text += kDigits[b >> 4];
        text += kDigits[b & 15];
    }
    return text;
}

std::optional<std::vector<std::uint8_t>> bytesOfHex(std::string_view text) {
    if (text.size() % 2 != 0) return std::nullopt;
    const auto nibble = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        return -1;
    };
    std::vector<std::uint8_t> bytes;
    bytes.reserve(text.size() / 2);
    for (std::size_t i = 0; i < text.size(); i += 2) {
        const int hi = nibble(text[i]), lo = nibble(text[i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        bytes.push_back(static_cast<std::uint8_t>(hi * 16 + lo));
    }
    return bytes;
}

// The ghost rows of the file (type "ghost", key "ghosts/<key>") by their own key.
std::map<std::string, std::vector<std::uint8_t>, std::less<>> ghostRows(const Rows& rows) {
    std::map<std::string, std::vector<std::uint8_t>, std::less<>> ghosts;
    for (const auto& [key, row] : rows) {
        const std::size_t tab = row.find('\t');
        if (std::string_view(row).substr(0, tab) != kGhost || !key.starts_with(kGhostPrefix)) continue;
        if (auto bytes = bytesOfHex(std::string_view(row).substr(tab + 1)))
            ghosts.emplace(key.substr(kGhostPrefix.size()), std::move(*bytes));
    }
    return ghosts;
}

std::string escapeKey(std::string_view key) {
    std::string out;
    for (char c : key) {
        if (c == '\\') out += "\\\\";
        else if (c == '\t') out += "\\t";
        else if (c == '\n') out += "\\n";
        else out += c;
    }
    return out;
}

std::optional<std::string> unescapeKey(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            out += text[i];
            continue;
        }
        if (++i == text.size()) return std::nullopt;
        if (text[i] == '\\') out += '\\';
        else if (text[i] == 't') out += '\t';
        else if (text[i] == 'n') out += '\n';
        else return std::nullopt;
    }
    return out;
}

// "type TAB value" of a row.
template <class Value>
std::string encodeRow(const Value& value) {
    if (const auto* number = std::get_if<double>(&value)) return std::string(kNumber) + '\t' + encodeNumber(*number);
    if (const auto* flag = std::get_if<bool>(&value)) return std::string(kBoolean) + '\t' + (*flag ? "1" : "0");
    if (const auto* numbers = std::get_if<std::vector<double>>(&value))
        return std::string(kNumbers) + '\t' + encodeNumbers(*numbers);
    return std::string(kBooleans) + '\t' + encodeBooleans(std::get<std::vector<bool>>(value));
}

struct Damaged {
    std::string why;
    Rows readable;  // the rows that still parse, salvaged for the new store
};

// Adds the row of one line to `rows`; false when the line is no row.
bool readRow(const std::string& line, Rows& rows) {
    const std::size_t tab = line.find('\t');
    if (tab == std::string::npos || line.find('\t', tab + 1) == std::string::npos) return false;
    const auto key = unescapeKey(std::string_view(line).substr(0, tab));
    if (!key) return false;
    rows[*key] = line.substr(tab + 1);
    return true;
}

// The rows of the file; Damaged when it does not check out. A missing file has no rows.
std::variant<Rows, Damaged> readRowsFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return Rows{};
    std::stringstream buffer;
    buffer << in.rdbuf();
    const std::string all = buffer.str();
    Rows rows;
    std::istringstream lines(all);
    std::string line;
    const bool headed = std::getline(lines, line) && line == kHeader;
    bool rowsWhole = true;
    while (std::getline(lines, line)) {
        if (line.rfind("checksum ", 0) == 0) break;
        rowsWhole = readRow(line, rows) && rowsWhole;
    }
    const std::size_t tail = all.rfind("checksum ");
    char expected[40];
    std::snprintf(expected, sizeof expected, "checksum %016llx\n",
                  static_cast<unsigned long long>(fnv1a(std::string_view(all).substr(0, tail == std::string::npos ? 0 : tail))));
    if (!headed) return Damaged{"not a store file", std::move(rows)};
    if (tail == std::string::npos || all[tail - 1] != '\n') return Damaged{"no checksum line", std::move(rows)};
    if (all.compare(tail, std::string::npos, expected) != 0) return Damaged{"checksum does not match", std::move(rows)};
    if (!rowsWhole) return Damaged{"a row is malformed", std::move(rows)};
    return rows;
}

// Writes `rows` as the whole store file at `path`: a checked file beside it, renamed over it.
// False with `problem` set when it cannot; the old file is then untouched.
bool writeRowsFile(const fs::path& path, const Rows& rows, std::string& problem) {
    std::string text(kHeader);
    text += '\n';
    for (const auto& [key, row] : rows) text += escapeKey(key) + '\t' + row + '\n';
    char checksum[40];
    std::snprintf(checksum, sizeof checksum, "checksum %016llx\n", static_cast<unsigned long long>(fnv1a(text)));
    text += checksum;

    const fs::path next = path.string() + ".next";
    {
        std::ofstream out(next, std::ios::binary | std::ios::trunc);
        out << text;
        out.flush();
        if (!out) {
            problem = "cannot write " + next.string();
            return false;
        }
    }
    // The copy to IndexedDB picks changed files by modification time in milliseconds: the new
    // file must be stamped later than the one it replaces, however fast saves follow each other.
    struct stat old{};
    const double oldMs = ::stat(path.c_str(), &old) == 0 ? static_cast<double>(old.st_mtim.tv_sec) * 1000.0 +
                                                             static_cast<double>(old.st_mtim.tv_nsec) / 1e6
                                                       : 0.0;
    const double stampMs = std::max(static_cast<double>(std::time(nullptr)) * 1000.0, oldMs + 1000.0);
    const utimbuf stamp{static_cast<std::time_t>(stampMs / 1000), static_cast<std::time_t>(stampMs / 1000)};
    ::utime(next.c_str(), &stamp);
    std::error_code ec;
    fs::rename(next, path, ec);
    if (ec) {
        problem = ec.message();
        fs::remove(next, ec);
        return false;
    }
    return true;
}

// Asks the page to copy the file system to IndexedDB (the page runs one copy at a time and
// repeats it when asked again meanwhile).
void persist() {
    EM_ASM({
        if (Module.persistSaves) Module.persistSaves();
    });
}

// Whether this tab holds the page's lock on the saves (true where the browser has no locks).
bool savesLockHeld() {
    return EM_ASM_INT({ return Module.savesLockHeld === false ? 0 : 1; }) == 1;
}

}  // namespace

void KeyValueStore::DatabaseCloser::operator()(sqlite3*) const {}

KeyValueStore::KeyValueStore(fs::path path, Database db, std::map<std::string, Value, std::less<>> values)
    : path_(std::move(path)), db_(std::move(db)), values_(std::move(values)) {}

KeyValueStore::~KeyValueStore() = default;

std::unique_ptr<KeyValueStore> KeyValueStore::open(const fs::path& directory, const std::string& name,
                                                   std::string& error) {
    if (!makeSaveFolder(directory, error)) return nullptr;
    std::error_code ec;
    const fs::path path = directory / (name + ".store");
    auto read = readRowsFile(path);
    // The page holds the origin's lock on the saves (one tab at a time) before the game starts;
    // a tab without it reads the career and never writes, and leaves any damage to the other.
    if (!savesLockHeld()) {
        std::cerr << "save store: the game is open in another tab; this one plays on without saving\n";
        const Rows* rows = std::get_if<Rows>(&read);
        Values values = decodeRows(rows != nullptr ? *rows : std::get<Damaged>(read).readable);
        std::erase_if(values, [](const auto& entry) { return std::holds_alternative<Unreadable>(entry.second); });
        auto store = std::unique_ptr<KeyValueStore>(new KeyValueStore(path, nullptr, std::move(values)));
        store->ghosts_ = ghostRows(rows != nullptr ? *rows : std::get<Damaged>(read).readable);
        store->savesBlocked_ = true;
        store->notice_ = Notice{Notice::Kind::OpenElsewhere, "The game is open in another tab: this one plays without saving."};
        return store;
    }
    std::optional<Notice> notice;
    if (const Damaged* damage = std::get_if<Damaged>(&read)) {
        const fs::path aside = setAside(path, {}, ec);
        if (ec) {
            error = path.string() + " is damaged (" + damage->why + ") and cannot be moved aside: " + ec.message();
            return nullptr;
        }
        std::cerr << "save store: " << path.string() << " is damaged (" << damage->why << "); kept as "
                  << aside.filename().string() << ", starting a new store with the " << damage->readable.size()
                  << " values that could still be read\n";
        Rows salvaged = std::move(damage->readable);
        std::string problem;
        if (!salvaged.empty() && !writeRowsFile(path, salvaged, problem)) {
            error = "cannot make a new store at " + path.string() + ": " + problem;
            return nullptr;
        }
        persist();
        const std::size_t kept = salvaged.size();
        notice = Notice{Notice::Kind::Damaged, "The save was damaged: " + std::to_string(kept) +
                                                   (kept == 1 ? " value" : " values") +
                                                   " could still be read and go on; the old file is kept as " +
                                                   aside.filename().string() + "."};
        read = std::move(salvaged);
    }
    auto store = std::unique_ptr<KeyValueStore>(new KeyValueStore(path, nullptr, decodeRows(std::get<Rows>(read))));
    store->stored_ = store->values_;
    store->ghosts_ = ghostRows(std::get<Rows>(read));
    store->notice_ = std::move(notice);
    return store;
}

KeyValueStore::Values KeyValueStore::decodeRows(const std::map<std::string, std::string, std::less<>>& rows) {
    Values values;
    for (const auto& [key, row] : rows) {
        const std::size_t tab = row.find('\t');
        const std::string_view type = std::string_view(row).substr(0, tab);
        const std::string_view text = std::string_view(row).substr(tab + 1);
        if (type == kGhost) continue;  // the ghosts' table's rows
        Value value = Unreadable{};
        if (type == kNumber) {
            if (const auto number = decodeNumber(text)) value = *number;
        } else if (type == kBoolean) {
            if (text == "0" || text == "1") value = text == "1";
        } else if (type == kNumbers) {
            if (auto numbers = decodeNumbers(text)) value = std::move(*numbers);
        } else if (type == kBooleans) {
            if (auto flags = decodeBooleans(text)) value = std::move(*flags);
        }
        values.emplace(key, std::move(value));
    }
    return values;
}

bool KeyValueStore::writeThrough() {
    if (savesBlocked_) return false;  // said once, when the store opened
    if (unsaved_.empty() && unsavedGhosts_.empty()) return true;
    // Rows this store did not change stay exactly as the file has them, unreadable ones included.
    auto current = readRowsFile(path_);
    Rows rows = std::holds_alternative<Rows>(current) ? std::move(std::get<Rows>(current))
                                                      : std::move(std::get<Damaged>(current).readable);
    for (const std::string& key : unsaved_) {
        const auto found = values_.find(key);
        if (found == values_.end())
            rows.erase(key);
        else if (!std::holds_alternative<Unreadable>(found->second))
            rows[key] = encodeRow(found->second);
    }
    for (const std::string& key : unsavedGhosts_) {
        const std::string rowKey = std::string(kGhostPrefix) + key;
        const auto found = ghosts_.find(key);
        if (found == ghosts_.end())
            rows.erase(rowKey);
        else
            rows[rowKey] = std::string(kGhost) + '\t' + hexOf(found->second);
    }
    std::string problem;
    if (!writeRowsFile(path_, rows, problem)) {
        // Said once while the failures last: every save of a long run would repeat it.
        if (!failureSaid_) {
            std::cerr << "save store: could not save to " << path_.string() << ": " << problem
                      << "; the career is kept in memory and each save tries again\n";
            setFailureNotice(problem);
        }
        failureSaid_ = true;
        return false;
    }
    if (failureSaid_) std::cerr << "save store: saved to " << path_.string() << " again\n";
    failureSaid_ = false;
    markSaved();
    persist();
    return true;
}

}  // namespace platform
