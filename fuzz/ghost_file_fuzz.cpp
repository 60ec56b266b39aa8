// The ghost reader given any bytes (a damaged save, a file shared from anywhere): never crashes;
// a refusal always says why; an accepted run is within the limits and stores as itself again.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "fuzz_targets.h"
#include "race/ghost_run.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::silenceMessages();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string problem;
    const auto run = game::decodeGhost(std::span<const std::uint8_t>(data, size), problem);
    if (!run) {
        if (problem.empty()) std::abort();
        return 0;
    }
    if (run->frames.size() > game::GhostRun::kMaxFrames || run->slot < 1 || run->slot > 15) std::abort();
    std::string again;
    const auto back = game::decodeGhost(game::encodeGhost(*run), again);
    if (!back || back->frames != run->frames || back->slot != run->slot || back->codesHash != run->codesHash) std::abort();
    return 0;
}
