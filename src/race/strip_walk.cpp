// The strip walk: turns the tile codes ahead of the rider into a stack of strips, from the nearest
// at the bottom of the stage up to the horizon, and places every piece of the road picture on
// them. Also moves the two background copies and tests the finish line.

#include <algorithm>
#include <array>
#include <cmath>

#include "race/ground.h"
#include "race/track_codes.h"
#include "shell/game.h"

namespace game {

namespace {

constexpr double kStripShrink = 1.028;  // each strip is 1/1.028 the size of the one before
// Every theme's deck draws its asphalt from its line down this far, in piece units (scale 1).
constexpr double kDeckThickness = 12;
// How far a road piece still reaches under the nearer road, in stage pixels: the nearer piece's
// edge row is soft, so the one behind must show through it, not the sky.
constexpr double kSeamOverlap = 1;

// Slides the background with the bends, the hills and the bike's own rise.
void stepBackground(Game& game, double bikeRise) {
    RaceScene& scene = game.scene;
    if (scene.playerTrail1->visible() && scene.playerTrail2->visible() && game.rider.speed == 0) {
        scene.playerTrail1->setVisible(false);
        scene.playerTrail2->setVisible(false);
    }
    const platform::Clip& bg = *scene.bg;
    placeBackgroundCopies(scene, game.runtime().stage().visibleRect(), bg.x() + game.road.curveValue * 500 * game.rider.speed,
                          bg.y() - game.road.hillValue * 150 * game.rider.speed - bikeRise);
}

}  // namespace

void Game::walkStrips(long tile, int subStep) { walkRoad({tile, subStep, race.drawDistance}); }

void Game::walkRoad(const StripWalk& walk) {
    const std::span<const int> codes = track.trackCodes;
    const bool stepping = !walk.betweenSteps;
    auto& order = scene.stripPieces;  // top first; committed bottom first at the end
    order.clear();
    // A step's pieces are taken afresh; a picture between steps takes its own after them.
    if (stepping) {
        for (ClipPool* pool : stripPools()) pool->releaseAll();
        for (ClipPool& pool : scene.roadsidePools) pool.releaseAll();
    }

    // A road piece is drawn down to the line the nearer road covers from: what lies below is
    // hidden under nearer pieces, or behind a crest.
    const auto place = [&](ClipPool& pool) -> platform::Clip& {
        const auto& clip = pool.acquire();
        clip->setPosition(road.stripX, road.stripY);
        clip->setScale(road.stripScale / 4);
        const bool hidden = road.stripY >= road.coverLine;
        clip->setClipBand({-platform::ClipBand::kOpen, road.coverLine + (hidden ? 0 : kSeamOverlap)});
        order.push_back(clip);
        if (stepping) scene.roadPieces.push_back(clip);
        return *clip;
    };
    // Where a rise sets a deck farther from the one in front than its asphalt is thick, the same
    // deck stretched downwards fills the band between them, beneath the deck itself.
    const auto fillBelowDeck = [&](ClipPool& pool) {
        const double deckBottom = road.stripY + kDeckThickness * road.stripScale / 4;
        if (deckBottom >= road.coverLine) return;  // no gap (or the strip lies behind a crest)
        const double bandBottom = road.coverLine + kSeamOverlap;
        const auto& clip = pool.acquire();
        clip->setName(kDeckFillName);
        clip->setPosition(road.stripX, road.stripY);
        clip->setScaleX(road.stripScale / 4);
        clip->setScaleY((bandBottom - road.stripY) / kDeckThickness);
        clip->setClipBand({road.stripY, bandBottom});
        order.push_back(clip);
        if (stepping) scene.roadPieces.push_back(clip);
    };

    long T = walk.tile;
    int s = walk.subStep;
    road.stripSlope = road.roadSlope;
    road.stripScale = 4;
    road.hillValue = 0;
    const char previousHill = codeDigit(codes, codeIndexForTile(static_cast<long>(rider.previousTile)), 1);
    double pitch = 0;
    road.coverLine = RoadProjection::kNoLine;  // nothing lies nearer than the nearest strip
    road.crestLine = RoadProjection::kNoLine;
    // Step 7's arithmetic: where the strip after the current one lies.
    const auto nextRow = [&] {
        const double slope = (road.stripSlope + road.curveValue) / kStripShrink;
        return StripRow{road.stripX - slope, road.stripY - road.stripScale + road.hillValue + pitch,
                        road.stripScale / kStripShrink};
    };

    for (int j = 0; j < walk.strips; ++j) {
        // 1-3. Digits of this strip; the curve holds until a code changes it, hills accumulate.
        const long index = codeIndexForTile(T);
        const char c0 = codeDigit(codes, index, 0);
        const char c1 = codeDigit(codes, index, 1);
        const char d4 = codeDigit(codes, index, 4);
        if (const auto curve = curveForDigit(c0)) road.curveValue = *curve;
        road.hillValue += hillForDigit(c1);

        // 4. The rider's own work happens on the nearest strip. Between steps the camera stands
        // `fraction` of a strip past it, so the walk starts that far below the stage's edge, on
        // a strip that much larger.
        if (j == 0 && stepping) {
            const double bikeRise = riderJumpWork(c1, previousHill);
            stepBackground(*this, bikeRise);
            rider.driftValue = rider.steerValue - road.curveValue * rider.speed * 15;
            road.stripY = 480 + road.cameraY;
            road.stripX = road.roadX;
            riderOffRoadWork();
            testFinishLine(d4);
            pitch = road.pitchValue;
        } else if (j == 0) {
            const double f = walk.fraction;
            const double grown = std::pow(kStripShrink, f);
            road.stripScale = 4 * grown;
            pitch = road.pitchValue * grown;
            road.stripSlope = road.roadSlope * grown - f * road.curveValue;
            road.stripY = 480 + road.cameraY + f * (road.stripScale - pitch);
            road.stripX = road.roadX + f * road.roadSlope;
        }

        // 5. Road markings on sub-steps 0 and 5.
        if (s == 0) place(scene.road1);
        if (s == 5) place(scene.road2);

        // 6. Rivals and their trails standing on this strip.
        if (stepping) {
            placeVehiclesOnStrip(j, c0, c1, previousHill);
            placeGhostsOnStrip(j);
        } else {
            placeRivalViewsOnStrip(walk.firstStrip() + j, {road.stripX, road.stripY, road.stripScale}, nextRow());
        }

        // 7. Advance to the next strip.
        const double nearerLine = road.stripY;
        const StripRow next = nextRow();
        road.stripY = next.y;
        road.stripScale = next.scale;
        road.hillValue /= kStripShrink;
        pitch /= kStripShrink;
        road.stripSlope = (road.stripSlope + road.curveValue) / kStripShrink;
        road.stripX = next.x;
        road.coverLine = std::min(road.coverLine, nearerLine);
        if (road.stripY >= road.coverLine) road.crestLine = road.coverLine;  // behind a crest

        // 8. A roadside slice stands on the first strip of every tile.
        if (++s == 10) {
            s = 0;
            ++T;
            buildSlice(T, static_cast<int>(T % 10), codeDigit(codes, pickupCodeIndexForTile(T), 2),
                       codeDigit(codes, pickupCodeIndexForTile(T), 3), d4, walk.betweenSteps);
        }

        // 9. The deck of this strip.
        place(d4 == kEmptyDigit ? scene.bridgeEmpty : d4 == '9' ? scene.bridgeLine : scene.bridgeOther);
        fillBelowDeck(d4 == kEmptyDigit ? scene.fillEmpty : d4 == '9' ? scene.fillLine : scene.fillOther);
    }

    // Every piece went beneath all earlier ones: add them farthest first.
    for (auto it = order.rbegin(); it != order.rend(); ++it) scene.stripLayer->addChild(*it);
}

std::array<ClipPool*, 9> Game::stripPools() {
    return {&scene.road1,     &scene.road2,    &scene.bridgeEmpty, &scene.bridgeLine,      &scene.bridgeOther,
            &scene.fillEmpty, &scene.fillLine, &scene.fillOther,   &scene.challengerMarker};
}

void Game::testFinishLine(char d4) {
    if (d4 != '9' || race.finishTriggered) return;
    const auto bar = scene.raceLayer->childByName("progressBar");
    if (bar && bar->width() > 100) {
        race.finishTriggered = true;
        finishRace();
    }
}

}  // namespace game
