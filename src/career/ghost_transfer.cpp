// Ghost files: the stored form of a run written out for another player, and read back in as the
// second ghost of its track. Files are outside input: size-capped and fully checked first.

#include "career/ghost_transfer.h"

#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>

#include "career/career_state.h"
#include "platform/store/key_value_store.h"
#include "platform/text/quote_for_line.h"
#include "race/ghost_rider.h"
#include "race/ghost_run.h"
#include "tracks/track_layouts.h"

namespace game {

namespace {

// Moves a ghost between the key-value store and a plain file. Export reads a track's Best entry,
// decodes it as a test and hands out the stored bytes unchanged. Import puts outside bytes through
// size, decode and course checks, then keeps them under the track's Imported key, apart from the
// Best one. The functions that are given a store or a byte span report through strings; the two
// command-line functions open the store themselves, print the outcome and return 0 or 1.
std::string shown(const std::string& file) { return platform::quoteForLine(file, 200); }

// On failure the reason is already printed here, so callers only test for null and return 1.
std::unique_ptr<platform::KeyValueStore> openStore(const std::string& saveDir) {
    std::string error;
    auto store = platform::KeyValueStore::open(saveDir, kSaveStoreName, error);
    if (!store) std::cerr << "motorcycle: cannot open the save store: " << error << "\n";
    return store;
}

}  // namespace

std::optional<std::vector<std::uint8_t>> ghostForSharing(const platform::KeyValueStore& store, int slot, std::string& problem) {
    auto bytes = store.readGhost(ghostKey(GhostKind::Best, slot));
    if (!bytes) {
        problem = "track " + std::to_string(slot) + " has no ghost to export";
        return std::nullopt;
    }
    // The decoded run is dropped: decoding only proves that the bytes can be read back, and the
    // file gets the stored form itself.
    std::string damage;
    if (!decodeGhost(*bytes, damage)) {
        problem = "track " + std::to_string(slot) + " has no ghost to export (the stored one is damaged: " + damage + ")";
        return std::nullopt;
    }
    return bytes;
}

std::optional<GhostRun> checkSharedGhost(std::span<const std::uint8_t> bytes, const std::string& subject, std::string& refusal) {
    // Size comes first, so an oversized input is never decoded. Exactly 1048576 bytes still pass;
    // one more is refused.
    if (bytes.size() > kMaxGhostFileBytes) {
        refusal = subject + " is not a ghost (it is too large)";
        return std::nullopt;
    }
    std::string problem;
    auto run = decodeGhost(bytes, problem);
    if (!run) {
        refusal = subject + " is not a usable ghost (" + problem + ")";
        return std::nullopt;
    }
    // The slot is known only from the decoded run, so this check has to follow the decode. The
    // hash ties the run to the track's present codes.
    if (run->codesHash != trackCodesHash(trackData(run->slot).codes)) {
        refusal = subject + " was ridden on track " + std::to_string(run->slot) + " before its course changed; this game's track " +
                  std::to_string(run->slot) + " is another road, so it is not imported";
        return std::nullopt;
    }
    return run;
}

GhostImport importSharedGhost(platform::KeyValueStore& store, std::span<const std::uint8_t> bytes, const std::string& subject) {
    GhostImport result;
    // A refusal is written straight into result.line, leaving kept false and slot 0.
    const auto run = checkSharedGhost(bytes, subject, result.line);
    if (!run) return result;
    result.slot = run->slot;
    store.writeGhost(ghostKey(GhostKind::Imported, run->slot), std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    // If this fails, slot is already set, so callers must go by kept.
    if (!store.writeThrough()) {
        result.line = "the ghost could not be saved";
        return result;
    }
    result.kept = true;
    result.line = "imported a ghost of track " + std::to_string(run->slot) + " (" + runTimeText(run->frames.size()) + "); it rides beside your own";
    return result;
}

int exportGhost(const std::string& saveDir, int slot, const std::string& file) {
    const auto store = openStore(saveDir);
    if (!store) return 1;
    std::string problem;
    const auto bytes = ghostForSharing(*store, slot, problem);
    if (!bytes) {
        std::cerr << "motorcycle: " << problem << "\n";
        return 1;
    }
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes->data()), static_cast<std::streamsize>(bytes->size()));
    out.close();
    // Tested after close, so a failed open, a short write and an error while flushing the last
    // buffered bytes all end up here.
    if (!out) {
        std::cerr << "motorcycle: cannot write the ghost to " << shown(file) << "\n";
        return 1;
    }
    std::string ignored;
    // Decoded again for the frame count alone. The result is used without a test because
    // ghostForSharing has already decoded these same bytes.
    const auto run = decodeGhost(*bytes, ignored);
    std::cout << "motorcycle: the ghost of track " << slot << " (" << runTimeText(run->frames.size()) << ") is in " << shown(file) << "\n";
    return 0;
}

int importGhost(const std::string& saveDir, const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        std::cerr << "motorcycle: cannot read the ghost file " << shown(file) << "\n";
        return 1;
    }
    std::vector<std::uint8_t> bytes;
    char buffer[4096];
    // The last read usually comes up short and fails, yet gcount still holds its bytes: a
    // 5000-byte file gives 4096, then 904, then 0, which ends the loop.
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        bytes.insert(bytes.end(), buffer, buffer + in.gcount());
        if (bytes.size() > kMaxGhostFileBytes) break;  // refused as too large without reading on
    }
    // A file refused before the store is opened leaves no store behind.
    std::string refusal;
    if (!checkSharedGhost(bytes, shown(file), refusal)) {
        std::cerr << "motorcycle: " << refusal << "\n";
        return 1;
    }
    const auto store = openStore(saveDir);
    if (!store) return 1;
    const GhostImport result = importSharedGhost(*store, bytes, shown(file));
    (result.kept ? std::cout : std::cerr) << "motorcycle: " << result.line << "\n";
    return result.kept ? 0 : 1;
}

}  // namespace game
