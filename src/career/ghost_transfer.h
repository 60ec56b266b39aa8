#pragma once

#include <string>

namespace game {

// Sharing ghosts between players, from the command line. Each returns the program's exit code
// (0 done, 1 refused) after one line on stdout (done) or stderr (why not).

// Writes the stored ghost of track `slot`'s best run to `file`, in the stored form (versioned,
// checksummed, tied to the track's codes).
int exportGhost(const std::string& saveDir, int slot, const std::string& file);

// Reads a shared ghost file and keeps it as its track's second ghost ("imported"), which rides
// beside the player's own and never replaces it. A file that is no ghost, is damaged, or was
// ridden on codes the track no longer has is refused with one line.
int importGhost(const std::string& saveDir, const std::string& file);

}  // namespace game
