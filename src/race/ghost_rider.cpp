// Ghosts in a race: the track's best run (and one shared by another player) ridden again as
// translucent bikes on their strips, and this race's run recorded frame by frame so that a faster
// finish becomes the track's new best. Ghosts touch nothing: no collisions, no position count.

#include <cmath>
#include <iostream>
#include <string>

#include "shell/game.h"
#include "tracks/track_layouts.h"

namespace game {

namespace {

// The imported ghost's colour: a cool blue beside the player's own red.
constexpr platform::Rgb kImportedTint{60, 170, 255};
constexpr double kImportedTintAmount = 0.65;

}  // namespace

std::string ghostKey(GhostKind kind, int slot) {
    return (kind == GhostKind::Best ? "best:" : "imported:") + std::to_string(slot);
}

std::optional<GhostRun> Game::loadGhost(GhostKind kind, int slot) {
    if (!saveStore) return std::nullopt;
    const std::string key = ghostKey(kind, slot);
    const auto bytes = saveStore->readGhost(key);
    if (!bytes) return std::nullopt;
    std::string problem;
    auto run = decodeGhost(*bytes, problem);
    if (run && run->slot != slot) problem = "it was ridden on another track";
    else if (run && run->codesHash != trackCodesHash(trackData(slot).codes)) problem = "its track has changed since";
    else if (run && run->frames.empty()) problem = "it has no frames";
    if (run && problem.empty()) return run;
    // Only the ghost goes: the career is another table and stays as it is.
    std::cerr << "ghost: the stored ghost " << key << " is dropped (" << problem << ")\n";
    saveStore->removeGhost(key);
    saveStore->writeThrough();
    return std::nullopt;
}

void Game::prepareGhosts() {
    ghosts = GhostRace{};
    ghosts.recording.slot = track.currentTrack;
    ghosts.recording.codesHash = trackCodesHash(track.trackCodes);
    ghosts.recording.frames.reserve(GhostRun::kMaxFrames);
    // A test track (codes other than the slot's) has no ghosts of its own.
    for (const GhostKind kind : {GhostKind::Best, GhostKind::Imported})
        if (auto run = loadGhost(kind, track.currentTrack); run && run->codesHash == ghosts.recording.codesHash)
            showGhost(kind, std::move(*run));
}

void Game::showGhost(GhostKind kind, GhostRun run) {
    ShownGhost& ghost = kind == GhostKind::Best ? ghosts.best : ghosts.imported;
    ghost.run = std::move(run);
    ghost.clip = runtime_.clips().create("PlayerBike");
    ghost.clip->setAlpha(ShownGhost::kAlpha);
    ghost.clip->setTakesInput(false);
    ghost.clip->setChildrenTakeInput(false);
    ghost.clip->gotoAndStop("duz");
    if (kind == GhostKind::Imported) ghost.clip->setTint(kImportedTint, kImportedTintAmount);
}

void Game::placeGhostsOnStrip(int stripIndex) {
    if (stripIndex == 0) {
        // A new picture: nothing placed yet.
        for (ShownGhost* ghost : {&ghosts.best, &ghosts.imported}) ghost->placed = false;
        ghosts.bikeStripFound = false;
    }
    if (!ghosts.bikeStripFound && road.stripY <= kBikeGroundY) {
        ghosts.bikeStripFound = true;
        ghosts.bikeStripIndex = stripIndex;
        ghosts.bikeStripScale = road.stripScale;
    }
    if (!ghostOption) return;
    // The rider stands bikeStripIndex strips up the picture: a ghost d strips ahead is drawn d
    // strips beyond that.
    const long strip = static_cast<long>(std::floor(rider.currentTile * 10)) + stripIndex - ghosts.bikeStripIndex;
    // Like every sprite on a strip behind a crest: nothing of it below the crest's line.
    const platform::ClipBand behindCrest{-platform::ClipBand::kOpen, road.crestLine};
    for (ShownGhost* ghost : {&ghosts.best, &ghosts.imported}) {
        const GhostFrame* f = ghost->clip ? ghost->at(ghosts.frame) : nullptr;
        if (!f || static_cast<long>(std::floor(f->strips())) != strip) continue;
        platform::Clip& bike = *ghost->clip;
        // The rider's own bike is drawn at scale 1 where it stands.
        const double scale = road.stripScale / ghosts.bikeStripScale;
        bike.setScale(scale);
        bike.setPosition(road.stripX + f->lateralPixels() * scale, road.stripY + f->jumpPixels() * scale);
        const std::string_view pose = leanLabel(f->lean);
        if (bike.currentLabel() != pose) bike.gotoAndStop(pose);
        if (const auto flame = bike.childByName("nitro")) flame->setVisible(f->nitro);
        bike.setClipBand(behindCrest);
        scene.stripPieces.push_back(ghost->clip);
        ghost->placed = true;
    }
}

void Game::recordGhostFrame() {
    const bool running = race.racePhase == RacePhase::Race || race.racePhase == RacePhase::End;
    if (!running && race.racePhase != RacePhase::Results) return;
    ++ghosts.frame;
    if (!running || ghosts.recordingDone) return;
    GhostRun& run = ghosts.recording;
    if (run.frames.size() < GhostRun::kMaxFrames)
        run.frames.push_back(GhostFrame::of(rider.currentTile * 10, kBikeX - road.roadX,
                                            scene.playerBike->y() - kBikeGroundY, rider.leanCounter, rider.nitroActive));
    // The frame that crossed the finish line is the run's last.
    if (race.racePhase == RacePhase::End) ghosts.recordingDone = true;
    checkSplits();
}

void Game::keepGhostAtFinish() {
    GhostRun& run = ghosts.recording;
    if (!ghosts.recordingDone || run.frames.empty()) return;
    if (ghosts.best.exists() && ghosts.best.run.frames.size() <= run.frames.size()) return;
    if (run.codesHash != trackCodesHash(trackData(run.slot).codes)) return;  // a test track's run
    ghosts.replaced = true;
    // Written with the career's save that follows, in the same transaction.
    if (saveStore) saveStore->writeGhost(ghostKey(GhostKind::Best, run.slot), encodeGhost(run));
}

}  // namespace game
