// The road picture over hills: pieces behind a crest are cut at the crest's line, and the decks
// of a rise leave no gap between consecutive strips on any track.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/display/draw_list.h"
#include "race/road_pieces.h"
#include "support/race_fixture.h"
#include "tracks/track_table.h"

using test::RaceFixture;

namespace {

constexpr double kDeckThickness = 12;  // every deck's asphalt, in piece units

bool isDeck(const platform::DisplayObject& piece, const game::ThemeRoadPieces& p) {
    const std::string& c = piece.className();
    return c == p.stripForEmpty || c == p.stripForLine || c == p.stripForOther;
}

// Rebuilds the road picture for the rider standing at `tile`, as the frame loop's walk does.
void walkAt(RaceFixture& f, double tile) {
    auto& g = f.g();
    g.race.finishTriggered = true;  // a walk over the line must not end the race
    g.rider.currentTile = tile;
    g.rider.previousTile = std::floor(tile);
    g.scene.stripLayer->removeAllChildren();
    g.scene.roadPieces.clear();
    g.scene.roadsidePieces.clear();
    g.scene.challengerMarkers.clear();
    g.walkStrips(static_cast<long>(std::floor(tile)), static_cast<int>(std::floor((tile - std::floor(tile)) * 10)));
}

// A deck as drawn: its line, how far down it is drawn, and whether it is a stretched fill.
struct DrawnDeck {
    double line, bottom, scale;
    bool fill;
};

// The decks of the picture, nearest first.
std::vector<DrawnDeck> drawnDecks(RaceFixture& f) {
    const auto& pieces = game::roadPiecesFor(f.g().track.trackTheme);
    std::vector<DrawnDeck> decks;
    const auto& kids = f.g().scene.stripLayer->children();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
        if (!isDeck(**it, pieces)) continue;
        const double drawnTo = (*it)->y() + kDeckThickness * (*it)->scaleY();
        decks.push_back({(*it)->y(), std::min(drawnTo, (*it)->clipBand().bottom), (*it)->scaleX(),
                         (*it)->name() == game::kDeckFillName});
    }
    return decks;
}

// The widest see-through band between a deck and the road in front of it, as the decks alone
// (without cutting or filling) would leave it: the highest line reached by nearer strips less
// the deck's asphalt bottom, over the strips not hidden behind a crest.
double widestRawGap(const std::vector<DrawnDeck>& decks, double nearest) {
    double reached = nearest, widest = 0;
    for (const DrawnDeck& d : decks) {
        if (d.fill) continue;
        if (d.line < reached) widest = std::max(widest, reached - (d.line + kDeckThickness * d.scale));
        reached = std::min(reached, d.line);
    }
    return widest;
}

// The widest hole left in the drawn road between its farthest visible line and `nearest`.
double widestHole(std::vector<DrawnDeck> decks, double nearest) {
    std::sort(decks.begin(), decks.end(), [](const DrawnDeck& a, const DrawnDeck& b) { return a.line < b.line; });
    double covered = -std::numeric_limits<double>::infinity(), widest = 0;
    for (const DrawnDeck& d : decks) {
        if (d.bottom <= d.line) continue;  // behind a crest: not drawn below its line
        if (covered > -std::numeric_limits<double>::infinity()) widest = std::max(widest, d.line - covered);
        covered = std::max(covered, d.bottom);
    }
    return std::max(widest, nearest - covered);
}

}  // namespace

TEST(RoadCover, EveryTracksWorstRiseShowsNoGapBetweenStrips) {
    for (int slot = 1; slot <= game::kTrackCount; ++slot) {
        RaceFixture f(slot);
        const long tiles = static_cast<long>(f.g().track.trackCodes.size()) * 5;
        double worstTile = 0, worstGap = -1;
        for (long tile = 0; tile < tiles; tile += 2) {
            walkAt(f, static_cast<double>(tile) + 0.35);
            const double gap = widestRawGap(drawnDecks(f), 480);
            if (gap > worstGap) {
                worstGap = gap;
                worstTile = static_cast<double>(tile) + 0.35;
            }
        }
        walkAt(f, worstTile);
        const auto decks = drawnDecks(f);
        EXPECT_LT(widestHole(decks, 480), 1e-9) << "slot " << slot << " tile " << worstTile << ": raw gap " << worstGap;
        if (slot == 15) {
            EXPECT_GT(worstGap, 1) << "ada2's bridges rise steeply enough to open gaps";
        }
    }
}

TEST(RoadCover, AJumpsPitchIsFilledToo) {
    RaceFixture f(11);
    auto& g = f.g();
    g.rider.jumpSpeed = -1;  // high over a crest: the camera pitches up, the strips spread
    g.rider.jumpHeight = -150;
    g.scene.playerBike->setY(250);
    walkAt(f, 30.2);
    EXPECT_GT(widestRawGap(drawnDecks(f), 480 + g.road.cameraY), 1);
    EXPECT_LT(widestHole(drawnDecks(f), 480 + g.road.cameraY), 1e-9);
}

namespace {

// Flat, then one steep rise, then the road falls away behind its crest.
std::vector<int> crestTrack() {
    std::vector<int> codes(40, 5500);
    codes[1] = 5900;  // tiles 5-9 climb
    codes[2] = 5100;  // tiles 10-14 fall away: the crest lies at tile 10
    return codes;
}

struct OverTheCrest : RaceFixture {
    OverTheCrest() : RaceFixture(11, crestTrack()) {
        start();
        for (auto& rival : g().scene.vehicles) rival->currentTile = 1000;  // out of sight
        walkAt(*this, 0);
        // The strip lines, nearest first: strip 0 and the decks' lines (a deck stands on the
        // strip after the one that placed it).
        lines.push_back(480);
        for (const DrawnDeck& d : drawnDecks(*this))
            if (!d.fill) lines.push_back(d.line);
    }
    // The highest line (smallest y) reached by the strips nearer than strip k.
    double reachedBefore(std::size_t k) const { return *std::min_element(lines.begin(), lines.begin() + static_cast<long>(k)); }
    // The first strip whose line lies at or below the highest line of the strips in front of it.
    std::size_t firstHidden() const {
        for (std::size_t k = 1; k < lines.size(); ++k)
            if (lines[k] >= reachedBefore(k)) return k;
        return 0;
    }
    game::RivalCarBase& park(std::size_t index, double strip) {
        auto& rival = *g().scene.vehicles[index];
        rival.currentTile = strip;
        rival.speed = rival.aimedSpeed = rival.aimedSpeed_original = 0;
        return rival;
    }
    std::vector<double> lines;
};

}  // namespace

TEST(RoadCover, ACrestCutsWhatStandsBehindItAtItsLine) {
    OverTheCrest f;
    // The climb ends at strip 100; the road then falls away below the crest's line.
    const std::size_t firstHidden = f.firstHidden();
    ASSERT_GT(firstHidden, 100u);
    ASSERT_LT(firstHidden, 140u);
    const double crest = f.reachedBefore(firstHidden + 20);

    auto& seen = f.park(0, 60.5);                                      // on the rise, in sight
    auto& hidden = f.park(1, static_cast<double>(firstHidden) + 20.5);  // behind the crest
    f.step();  // the frame loop places both; a parked rival never moves
    EXPECT_EQ(seen.clip->clipBand().bottom, std::numeric_limits<double>::infinity());
    EXPECT_DOUBLE_EQ(hidden.clip->clipBand().bottom, crest);
    EXPECT_GT(hidden.clip->y(), crest) << "its wheels stand below the crest's line and are cut";

    // Decks, legs and trails behind the crest show nothing below its line; the decks in sight
    // are drawn down to the strip in front of them.
    const auto& pieces = f.g().scene.stripLayer->children();  // farthest first
    const auto atCrest = std::find_if(pieces.begin(), pieces.end(), [&](const auto& p) { return p->y() == crest; });
    ASSERT_NE(atCrest, pieces.end());
    for (auto it = pieces.begin(); it != atCrest; ++it) {
        const auto& piece = *it;
        const double bottom = piece->clipBand().bottom;
        if (piece->y() > crest + 1e-9) {
            EXPECT_LE(bottom, crest + 1e-9) << piece->className() << " at " << piece->y();
        }
    }
    const auto decks = drawnDecks(f);
    EXPECT_LT(widestHole(decks, 480), 1e-9);
}

TEST(RoadCover, CutsFollowTheCameraBank) {
    OverTheCrest f;
    auto& hidden = f.park(1, static_cast<double>(f.firstHidden()) + 20.5);
    f.g().scene.worldLayer->setRotation(25);
    f.step();
    ASSERT_EQ(hidden.clip->parent(), f.g().scene.stripLayer.get());
    const double crest = hidden.clip->clipBand().bottom;
    ASSERT_LT(crest, hidden.clip->y());
    // Drawn, every cut runs along a row of the turned world, not of the stage, and one of them
    // keeps the rival above the crest's line and loses it below, wherever along the line.
    platform::DrawListBuilder builder;
    platform::DrawList list;
    builder.build(f.stage(), list);
    const platform::Affine world = f.g().scene.stripLayer->concatenatedTransform();
    const platform::Point along{world.a, world.b};  // the world's x axis on the stage
    int cutsAtTheCrest = 0;
    for (const auto& item : list.items) {
        for (const auto& plane : item.clipPlanes()) {
            EXPECT_NEAR(plane.a * along.x + plane.b * along.y, 0, 1e-9);
            bool atCrest = true;
            for (const double x : {-200.0, 100.0, 600.0})
                atCrest = atCrest && plane.at(world.apply({x, crest - 0.5})) > 0 && plane.at(world.apply({x, crest + 0.5})) < 0;
            cutsAtTheCrest += atCrest ? 1 : 0;
        }
    }
    EXPECT_GT(cutsAtTheCrest, 0);
}
