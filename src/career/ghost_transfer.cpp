// Ghost files: the stored form of a run written out for another player, and read back in as the
// second ghost of its track. Files are outside input: size-capped and fully checked first.

#include "career/ghost_transfer.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <vector>

#include "career/career_state.h"
#include "platform/store/key_value_store.h"
#include "platform/text/quote_for_line.h"
#include "race/ghost_rider.h"
#include "race/ghost_run.h"
#include "tracks/track_layouts.h"

namespace game {

namespace {

// Far above any real ghost (a few tens of KB): a larger file is no ghost.
constexpr std::size_t kMaxGhostFileBytes = 1 << 20;

std::string shown(const std::string& file) { return platform::quoteForLine(file, 200); }

std::unique_ptr<platform::KeyValueStore> openStore(const std::string& saveDir) {
    std::string error;
    auto store = platform::KeyValueStore::open(saveDir, kSaveStoreName, error);
    if (!store) std::cerr << "motorcycle: cannot open the save store: " << error << "\n";
    return store;
}

std::string secondsText(const GhostRun& run) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f s", static_cast<double>(run.frames.size()) / 30);
    return text;
}

}  // namespace

int exportGhost(const std::string& saveDir, int slot, const std::string& file) {
    const auto store = openStore(saveDir);
    if (!store) return 1;
    const auto bytes = store->readGhost(ghostKey(GhostKind::Best, slot));
    std::string problem;
    const auto run = bytes ? decodeGhost(*bytes, problem) : std::nullopt;
    if (!run) {
        std::cerr << "motorcycle: track " << slot << " has no ghost to export"
                  << (bytes ? " (the stored one is damaged: " + problem + ")" : std::string()) << "\n";
        return 1;
    }
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes->data()), static_cast<std::streamsize>(bytes->size()));
    out.close();
    if (!out) {
        std::cerr << "motorcycle: cannot write the ghost to " << shown(file) << "\n";
        return 1;
    }
    std::cout << "motorcycle: the ghost of track " << slot << " (" << secondsText(*run) << ") is in " << shown(file) << "\n";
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
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        bytes.insert(bytes.end(), buffer, buffer + in.gcount());
        if (bytes.size() > kMaxGhostFileBytes) {
            std::cerr << "motorcycle: " << shown(file) << " is not a ghost (it is too large)\n";
            return 1;
        }
    }
    std::string problem;
    const auto run = decodeGhost(bytes, problem);
    if (!run) {
        std::cerr << "motorcycle: " << shown(file) << " is not a usable ghost (" << problem << ")\n";
        return 1;
    }
    if (run->codesHash != trackCodesHash(trackData(run->slot).codes)) {
        std::cerr << "motorcycle: " << shown(file) << " was ridden on track " << run->slot
                  << " before its course changed; this game's track " << run->slot << " is another road, so it is not imported\n";
        return 1;
    }
    const auto store = openStore(saveDir);
    if (!store) return 1;
    store->writeGhost(ghostKey(GhostKind::Imported, run->slot), bytes);
    if (!store->writeThrough()) return 1;  // the store said why
    std::cout << "motorcycle: imported a ghost of track " << run->slot << " (" << secondsText(*run)
              << "); it rides beside your own\n";
    return 0;
}

}  // namespace game
