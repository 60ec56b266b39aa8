#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "platform/display/clip.h"
#include "race/ghost_run.h"

namespace game {

// One ghost in a race: its run and the translucent bike that shows it.
struct ShownGhost {
    static constexpr double kAlpha = 0.45;
    GhostRun run;                          // no frames: no ghost
    std::shared_ptr<platform::Clip> clip;  // a PlayerBike, in stripLayer while placed
    bool placed = false;                   // drawn this frame

    bool exists() const { return !run.frames.empty(); }
    // The run's frame for race frame `frame`, or null once the run has finished.
    const GhostFrame* at(std::size_t frame) const { return frame < run.frames.size() ? &run.frames[frame] : nullptr; }
};

// The ghosts of a race and the run being recorded. Race frames are counted from the first frame
// of the race proper (after the countdown): frame i of a ghost is where it was after i + 1 frames.
struct GhostRace {
    ShownGhost best;      // the player's own best run of the track
    ShownGhost imported;  // a run from a shared file: a second ghost of another colour
    GhostRun recording;   // this race, frame by frame, until the finish line
    bool recordingDone = false;
    std::size_t frame = 0;   // race frames run so far
    bool replaced = false;   // this race's run became the track's best ghost
    // Where the rider's bike stands in the road picture: the first strip of the walk at or above
    // the bike's contact line, and that strip's scale. A ghost level with the rider is drawn
    // there, over the rider's own place; measured each frame for the next (hills move it).
    int bikeStripIndex = 6;
    double bikeStripScale = 2.5;
    bool bikeStripFound = false;  // this frame's walk has passed the contact line
};

// The two ghosts a track may have in the save store, and the store key of each.
enum class GhostKind { Best, Imported };
std::string ghostKey(GhostKind kind, int slot);  // "best:11", "imported:11"

}  // namespace game
