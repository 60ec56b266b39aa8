// The roadside slice of a tile: its leg or checkpoint and its nitro pickup, and the pickup's
// collection when the rider touches it.

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "race/road_pieces.h"
#include "race/roadside.h"
#include "race/track_codes.h"
#include "shell/game.h"

namespace game {

namespace {

ClipPool& poolFor(std::vector<ClipPool>& pools, const platform::ClipLibrary& library, std::string_view className) {
    for (ClipPool& pool : pools)
        if (pool.className() == className) return pool;
    return pools.emplace_back(library, std::string(className));
}

}  // namespace

void Game::reserveRacePieces() {
    // The most strips a frame walks, and the tiles (one roadside slice each) they span.
    const auto strips = static_cast<std::size_t>(drawDistanceForDetail(4));
    const std::size_t tiles = strips / 10 + 2;
    for (ClipPool* deck : {&scene.bridgeEmpty, &scene.bridgeLine, &scene.bridgeOther, &scene.fillEmpty,
                           &scene.fillLine, &scene.fillOther})
        deck->reserve(strips);
    scene.road1.reserve(tiles);
    scene.road2.reserve(tiles);
    scene.challengerMarker.reserve(2);
    // The frame's lists of pieces: a deck (and on a rise a fill) per strip, markings and slices
    // (leg and pickup) per tile.
    const std::size_t pieces = 2 * strips + 4 * tiles + 2 * kRivalCount + 96;  // with the rivals and their trails
    scene.stripPieces.reserve(pieces);
    scene.stripLayer->reserveChildren(pieces);
    scene.roadPieces.reserve(2 * strips + 2 * tiles);
    scene.roadsidePieces.reserve(2 * tiles);
    scene.oneShotClips.reserve(96);
    for (auto& spare : scene.spareTrails) spare.reserve(96);

    // Every roadside class the track's codes can ask for, past its last code included.
    const std::span<const int> codes = track.trackCodes;
    const auto want = [&](std::string_view className) {
        if (!className.empty() && runtime_.clips().has(className))
            poolFor(scene.roadsidePools, runtime_.clips(), className).reserve(tiles);
    };
    std::size_t pickupTiles = 0;
    for (long index = 0; index <= static_cast<long>(codes.size()); ++index) {
        const char digit4 = codeDigit(codes, index, 4);
        for (int tileInBlock = 0; tileInBlock < 10; ++tileInBlock) want(legPieceFor(track.trackTheme, digit4, tileInBlock));
        if (digit4 == '9') want("Checkpoint1_left");
        const std::string_view pickup = pickupPieceFor(codeDigit(codes, index, 2), codeDigit(codes, index, 3));
        want(pickup);
        if (!pickup.empty()) pickupTiles += 10;  // a pickup code governs ten tiles
    }
    collectedTiles.reserve(pickupTiles);

}

void Game::prefetchRaceArt() {
    // Not the pause panel: it may never open, and its pages load when it first does.
    std::vector<std::string> art = {"RaceHud",          "CountdownClip",    "OffRoadMessage", "ResultsScreen",
                                    "TimeOutScreen",    "TrailEffect1",     "TrailEffect2",   "TrailEffect3",
                                    "ChallengerMarker", "PlayerTrail1",     "PlayerTrail2",   "FullScreenButton",
                                    "RainDrop",         "ScorePopup"};
    for (int kind = 1; kind <= 9; ++kind) art.push_back("RivalCar" + std::to_string(kind));
    const ThemeRoadPieces& pieces = roadPiecesFor(track.trackTheme);
    for (const std::string_view piece :
         {pieces.road1, pieces.road2, pieces.stripForEmpty, pieces.stripForLine, pieces.stripForOther})
        art.emplace_back(piece);
    const std::span<const int> codes = track.trackCodes;
    for (long index = 0; index <= static_cast<long>(codes.size()); ++index) {
        const char digit4 = codeDigit(codes, index, 4);
        for (int tileInBlock = 0; tileInBlock < 10; ++tileInBlock)
            art.emplace_back(legPieceFor(track.trackTheme, digit4, tileInBlock));
        art.emplace_back(pickupPieceFor(codeDigit(codes, index, 2), codeDigit(codes, index, 3)));
    }
    art.emplace_back("Checkpoint1_left");
    std::sort(art.begin(), art.end());
    art.erase(std::unique(art.begin(), art.end()), art.end());
    runtime_.prefetchArt(art);
}

void Game::buildSlice(long tile, int tileInBlock, char pickupNumber, char pickupKind, char digit4, bool betweenSteps) {
    std::string_view leg = legPieceFor(track.trackTheme, digit4, tileInBlock);
    const std::string_view pickup = pickupPieceFor(pickupNumber, pickupKind);
    if (digit4 == '9' && tileInBlock % 2 == 0) leg = "Checkpoint1_left";

    const auto place = [&](std::string_view className) -> const std::shared_ptr<platform::Clip>& {
        const auto& clip = poolFor(scene.roadsidePools, runtime_.clips(), className).acquire();
        clip->setPosition(road.stripX, road.stripY);
        clip->setScale(road.stripScale / 4);
        clip->setClipBand({-platform::ClipBand::kOpen, road.crestLine});  // nothing shows through a crest
        scene.stripPieces.push_back(clip);
        if (!betweenSteps) scene.roadsidePieces.push_back(clip);
        return clip;
    };
    if (!leg.empty()) place(leg);
    if (pickup.empty()) return;
    platform::Clip& piece = *place(pickup);
    if (betweenSteps) {
        const auto collected = std::find(collectedTiles.begin(), collectedTiles.end(), tile);
        if (collected == collectedTiles.end()) return;
        // Collected in the latest step: where that step showed it; collected before: gone.
        if (collected - collectedTiles.begin() >= static_cast<long>(stepViews.earlier.collectedCount))
            piece.setY(piece.y() - 100);
        else
            piece.setVisible(false);
        return;
    }

    // Only the first tile boundary ahead of the rider can be collected.
    if (std::abs(static_cast<double>(tile) - rider.currentTile) >= 1) return;
    const platform::Rect bounds = piece.boundsUnder(scene.stripLayer->concatenatedTransform());
    if (!bounds.intersects(scene.playerBike->bounds(nullptr))) return;
    if (std::find(collectedTiles.begin(), collectedTiles.end(), tile) == collectedTiles.end()) {
        playEffect("PickupSound");
        collectedTiles.push_back(tile);
        piece.setY(piece.y() - 100);
        if (rider.nitro < rider.nitroMax) rider.nitro += 1;
    } else {
        piece.setVisible(false);
    }
}

}  // namespace game
