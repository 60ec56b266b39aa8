// The roadside slice of a tile: its leg or checkpoint and its nitro pickup, and the pickup's
// collection when the rider touches it.

#include <algorithm>
#include <cmath>

#include "race/roadside.h"
#include "shell/game.h"

namespace game {

namespace {

ClipPool& poolFor(std::vector<ClipPool>& pools, const platform::ClipLibrary& library, std::string_view className) {
    for (ClipPool& pool : pools)
        if (pool.className() == className) return pool;
    return pools.emplace_back(library, std::string(className));
}

}  // namespace

void Game::buildSlice(long tile, int tileInBlock, char pickupNumber, char pickupKind, char digit4) {
    std::string_view leg = legPieceFor(track.trackTheme, digit4, tileInBlock);
    const std::string_view pickup = pickupPieceFor(pickupNumber, pickupKind);
    if (digit4 == '9' && tileInBlock % 2 == 0) leg = "Checkpoint1_left";

    const auto place = [&](std::string_view className) -> const std::shared_ptr<platform::Clip>& {
        const auto& clip = poolFor(scene.roadsidePools, runtime_.clips(), className).acquire();
        clip->setPosition(road.stripX, road.stripY);
        clip->setScale(road.stripScale / 4);
        clip->setClipBand({-platform::ClipBand::kOpen, road.crestLine});  // nothing shows through a crest
        scene.stripPieces.push_back(clip);
        scene.roadsidePieces.push_back(clip);
        return clip;
    };
    if (!leg.empty()) place(leg);
    if (pickup.empty()) return;
    platform::Clip& piece = *place(pickup);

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
