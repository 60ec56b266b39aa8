// The strip walk: turns the tile codes ahead of the rider into a stack of strips, from the nearest
// at the bottom of the stage up to the horizon, and places every piece of the road picture on
// them. Also moves the two background copies and tests the finish line.

#include <algorithm>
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

// Slides the background with the bends, the hills and the bike's own rise, and keeps the second
// copy beside the first whenever an edge of the first is inside the stage.
void stepBackground(Game& game, double bikeRise) {
    RaceScene& scene = game.scene;
    if (scene.playerTrail1->visible() && scene.playerTrail2->visible() && game.rider.speed == 0) {
        scene.playerTrail1->setVisible(false);
        scene.playerTrail2->setVisible(false);
    }
    platform::Clip& bg = *scene.bg;
    platform::DisplayObject& layer = *scene.backgroundLayer;
    const auto showSecond = [&] {
        if (scene.bg2->parent() != &layer) layer.addChildAt(scene.bg2, 1);
    };
    const auto hideSecond = [&] {
        if (scene.bg2->parent() == &layer) layer.removeChild(scene.bg2.get());
    };

    // A copy's edge counts as inside when it is within the visible part of the stage, with the
    // same margins beside it as beside the 640-wide stage.
    const platform::Rect visible = game.runtime().stage().visibleRect();
    const double leftEdge = visible.x - 50, rightEdge = visible.right() + 70;
    double bx = bg.x() + game.road.curveValue * 500 * game.rider.speed;
    double by = bg.y() - game.road.hillValue * 150 * game.rider.speed - bikeRise;
    scene.bg2->setY(by);
    const double w = bg.width();

    if (bx + w <= leftEdge) {
        hideSecond();
        bx += w - 2;
    } else if (bx + w <= rightEdge) {
        showSecond();
        scene.bg2->setX(bx + w - 2);
    } else if (bx <= leftEdge) {
        hideSecond();
    }
    if (bx > leftEdge && bx < rightEdge) {
        showSecond();
        scene.bg2->setX(bx - w + 2);
    } else if (bx >= rightEdge) {
        hideSecond();
        bx -= w - 2;
    }
    bg.setPosition(bx, by);
    scene.groundFill->setY(by);
    layGround(scene);
}

}  // namespace

void Game::walkStrips(long tile, int subStep) {
    const std::span<const int> codes = track.trackCodes;
    auto& order = scene.stripPieces;  // top first; committed bottom first at the end
    order.clear();
    for (ClipPool* pool : {&scene.road1, &scene.road2, &scene.bridgeEmpty, &scene.bridgeLine, &scene.bridgeOther,
                           &scene.fillEmpty, &scene.fillLine, &scene.fillOther, &scene.challengerMarker})
        pool->releaseAll();
    for (ClipPool& pool : scene.roadsidePools) pool.releaseAll();

    // A road piece is drawn down to the line the nearer road covers from: what lies below is
    // hidden under nearer pieces, or behind a crest.
    const auto place = [&](ClipPool& pool) -> platform::Clip& {
        const auto& clip = pool.acquire();
        clip->setPosition(road.stripX, road.stripY);
        clip->setScale(road.stripScale / 4);
        const bool hidden = road.stripY >= road.coverLine;
        clip->setClipBand({-platform::ClipBand::kOpen, road.coverLine + (hidden ? 0 : kSeamOverlap)});
        order.push_back(clip);
        scene.roadPieces.push_back(clip);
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
        scene.roadPieces.push_back(clip);
    };

    long T = tile;
    int s = subStep;
    road.stripSlope = road.roadSlope;
    road.stripScale = 4;
    road.hillValue = 0;
    const char previousHill = codeDigit(codes, codeIndexForTile(static_cast<long>(rider.previousTile)), 1);
    double pitch = 0;
    road.coverLine = RoadProjection::kNoLine;  // nothing lies nearer than the nearest strip
    road.crestLine = RoadProjection::kNoLine;

    for (int j = 0; j < race.drawDistance; ++j) {
        // 1-3. Digits of this strip; the curve holds until a code changes it, hills accumulate.
        const long index = codeIndexForTile(T);
        const char c0 = codeDigit(codes, index, 0);
        const char c1 = codeDigit(codes, index, 1);
        const char d4 = codeDigit(codes, index, 4);
        if (const auto curve = curveForDigit(c0)) road.curveValue = *curve;
        road.hillValue += hillForDigit(c1);

        // 4. The rider's own work happens on the nearest strip.
        if (j == 0) {
            const double bikeRise = riderJumpWork(c1, previousHill);
            stepBackground(*this, bikeRise);
            rider.driftValue = rider.steerValue - road.curveValue * rider.speed * 15;
            road.stripY = 480 + road.cameraY;
            road.stripX = road.roadX;
            riderOffRoadWork();
            testFinishLine(d4);
            pitch = road.pitchValue;
        }

        // 5. Road markings on sub-steps 0 and 5.
        if (s == 0) place(scene.road1);
        if (s == 5) place(scene.road2);

        // 6. Rivals and their trails standing on this strip.
        placeVehiclesOnStrip(j, c0, c1, previousHill);
        placeGhostsOnStrip(j);

        // 7. Advance to the next strip.
        const double nearerLine = road.stripY;
        road.stripY = road.stripY - road.stripScale + road.hillValue + pitch;
        road.stripScale /= kStripShrink;
        road.hillValue /= kStripShrink;
        pitch /= kStripShrink;
        road.stripSlope = (road.stripSlope + road.curveValue) / kStripShrink;
        road.stripX -= road.stripSlope;
        road.coverLine = std::min(road.coverLine, nearerLine);
        if (road.stripY >= road.coverLine) road.crestLine = road.coverLine;  // behind a crest

        // 8. A roadside slice stands on the first strip of every tile.
        if (++s == 10) {
            s = 0;
            ++T;
            buildSlice(T, static_cast<int>(T % 10), codeDigit(codes, pickupCodeIndexForTile(T), 2),
                       codeDigit(codes, pickupCodeIndexForTile(T), 3), d4);
        }

        // 9. The deck of this strip.
        place(d4 == kEmptyDigit ? scene.bridgeEmpty : d4 == '9' ? scene.bridgeLine : scene.bridgeOther);
        fillBelowDeck(d4 == kEmptyDigit ? scene.fillEmpty : d4 == '9' ? scene.fillLine : scene.fillOther);
    }

    // Every piece went beneath all earlier ones: add them farthest first.
    for (auto it = order.rbegin(); it != order.rend(); ++it) scene.stripLayer->addChild(*it);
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
