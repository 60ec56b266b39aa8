#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "race/ghost_run.h"

namespace platform {
class KeyValueStore;
}

namespace game {

// Sharing ghosts between players: the stored form of a track's best run given out as a file, and
// a file taken in as its track's second ghost ("imported"), which rides beside the player's own
// and never replaces it. The command line and the browser's panel both go through these.

// Far above any real ghost (a few tens of KB): a larger file is no ghost.
inline constexpr std::size_t kMaxGhostFileBytes = 1 << 20;

// The bytes of track `slot`'s best ghost in `store`, as a shared file holds them (versioned,
// checksummed, tied to the track's codes); nullopt with `problem` saying why there are none.
std::optional<std::vector<std::uint8_t>> ghostForSharing(const platform::KeyValueStore& store, int slot, std::string& problem);

// The run in a shared file's bytes (outside input: anything may come), or nullopt with `refusal`
// the one line that says why it cannot be taken: no ghost, damaged, too large, or ridden on codes
// the track no longer has. The file is named as `subject`.
std::optional<GhostRun> checkSharedGhost(std::span<const std::uint8_t> bytes, const std::string& subject, std::string& refusal);

// What taking in a shared file came to: kept or not, the track it belongs to, and one line for the
// player (the file is named as `subject`).
struct GhostImport {
    bool kept = false;
    int slot = 0;
    std::string line;
};

// Checks `bytes` as checkSharedGhost does and keeps them as their track's imported ghost in
// `store`, written through at once; a refused file leaves the store as it was.
GhostImport importSharedGhost(platform::KeyValueStore& store, std::span<const std::uint8_t> bytes, const std::string& subject);

// The command line's --export-ghost and --import-ghost. Each returns the program's exit code
// (0 done, 1 refused) after one line on stdout (done) or stderr (why not).
int exportGhost(const std::string& saveDir, int slot, const std::string& file);
int importGhost(const std::string& saveDir, const std::string& file);

}  // namespace game
