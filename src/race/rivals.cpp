// The rivals on the road: their step along the track, the running position and overtakes, their
// placement on the strips with jumps, leans, trails and the challenger marker, and crashes.

#include <algorithm>
#include <cmath>

#include "race/track_codes.h"
#include "tracks/track_table.h"
#include "shell/game.h"

namespace game {

namespace {

constexpr double kMinSway = -250;
constexpr double kMaxSway = 250;
constexpr const char* kTrailClasses[3] = {"TrailEffect1", "TrailEffect2", "TrailEffect3"};

// Bend factor of a rival's target speed for a curve digit 1..9 (5 = straight).
double bendFactor(int curveDigit) {
    // Entries 0 and 5 are both 1, so a digit value of 0 or below leaves the target speed
    // unchanged; the factors mirror around 5, and values above 9 count as 9.
    static constexpr double kFactor[10] = {1, 0.8, 0.85, 0.9, 0.95, 1, 0.95, 0.9, 0.85, 0.8};
    return kFactor[std::clamp(curveDigit, 0, 9)];
}

}  // namespace

// Advances the rivals, scores overtakes and rebuilds scene.visibleVehicles, the list that
// placeVehiclesOnStrip then draws from and tests for crashes.
void Game::stepVehicles(long riderStrip) {
    const bool racing = race.racePhase == RacePhase::Race;
    int behind = 0;
    scene.visibleVehicles.clear();
    for (const auto& rival : scene.vehicles) {
        // Read before moveCar, so the rank, overtake and visibility tests below use the position
        // from before this step.
        const long vt = static_cast<long>(std::floor(rival->currentTile));
        if (race.racePhase != RacePhase::Start) rival->moveCar(kMinSway, kMaxSway);
        if (racing && vt < riderStrip) ++behind;
        const long lead = riderStrip - vt;
        const double x = rival->clip->x();
        // The overtaken flag keeps a rival from scoring again. A tile is ten strips, hence the
        // division of the rival's speed by 10. The clip's x is still the one from its last
        // placement, and it must lie between 100 and 450.
        if (!rival->overtaken && racing && lead > 0 && lead < 1000 && rider.speed > rival->speed / 10 && x > 100 && x < 450) {
            rival->overtaken = true;
            // Raised before it is used: from a combo of 0, three overtakes in a row add 100, 200
            // and 300 points. A crash sets it back to 0.
            ++race.comboCount;
            raceStats.overtakeScore += race.comboCount * 100;
            ++raceStats.overtakes;
            raceStats.bestCombo = std::max(raceStats.bestCombo, race.comboCount);
            earnRaceAchievements(-1);
            showScorePopup(race.comboCount * 100, race.comboCount);
        }
        // A rival on the rider's own strip is left out, as is one exactly at the draw distance.
        if (vt > riderStrip && vt < riderStrip + race.drawDistance) scene.visibleVehicles.push_back(rival);
    }
    // With 9 vehicles and 4 of them behind, the rider is 9 + 1 - 4 = 6th. A rival level with the
    // rider counts as ahead.
    if (racing) race.racePosition = static_cast<int>(scene.vehicles.size()) + 1 - behind;
}

// Places the visible rivals standing on one strip, then that strip's trails. The crash test at the
// end looks at the whole visible list on each call, not just at this strip.
void Game::placeVehiclesOnStrip(int stripIndex, char curveDigit, char hillDigit, char previousHillDigit) {
    const long riderStrip = static_cast<long>(std::floor(rider.currentTile * 10));
    const long strip = riderStrip + stripIndex;
    const bool starting = race.racePhase == RacePhase::Start;
    const double scale = road.stripScale / 3;
    auto& order = scene.stripPieces;
    // Nothing standing on a strip behind a crest shows below the crest's line.
    const platform::ClipBand behindCrest{-platform::ClipBand::kOpen, road.crestLine};

    for (const auto& rival : scene.visibleVehicles) {
        if (static_cast<long>(std::floor(rival->currentTile)) != strip) continue;
        platform::Clip& clip = *rival->clip;
        clip.setScale(scale);
        if (!starting) {
            // Putting y back on the road each time is needed because jumpCar adds its offset to
            // the y it finds; without this the lifts would pile up.
            clip.setPosition(road.stripX + rival->swayValue * scale, road.stripY);
        } else if (!rival->carPlacedOnScreen) {
            // The starting grid has five lanes: indexes 0 to 4 give -240, -120, 0, 120 and 240,
            // and index 5 begins again at -240. carPlacedOnScreen makes this happen once per
            // rival.
            rival->swayValue = ((rival->carIndex % 5) - 2) * 120.0;
            clip.setPosition(road.stripX + rival->swayValue * scale, road.stripY);
            rival->jumpHeight = 0;
            rival->jumpSpeed = kOnGround;
            rival->carPlacedOnScreen = true;
        }
        clip.setClipBand(behindCrest);
        // Must come before the challenger marker, which is inserted relative to the last piece in
        // this list.
        order.push_back(rival->clip);
        rival->animateCar();

        const auto shadow = clip.childByName("shadow");
        if (!starting) {
            rival->jumpCar(digitValue(hillDigit), digitValue(previousHillDigit), road.stripScale);
            if (shadow) {
                if (rival->changeInY < 0) {
                    // The shadow is a child of the rival's clip, so the road point is converted
                    // into the clip's own coordinates; this holds the shadow on the road while the
                    // rival is in the air.
                    const platform::Point below = clip.localTransform().inverted().apply({clip.x(), road.stripY});
                    shadow->setPosition(below.x, below.y - 5);
                } else {
                    shadow->setPosition(0, -5);
                }
            }
        }
        // Placed after jumpCar, so that the marker follows the rival's lifted y.
        if (rival->isChallenger) scene.challengerMarkers.push_back(placeChallengerMarker(clip, behindCrest));
        if (rival->jumpHeight == 0 && !starting) dropTrail(*rival);
        if (!starting) {
            const int c0 = digitValue(curveDigit);
            double lean = clip.rotation();
            // A lean to the other side unwinds faster than a new one builds: on a digit below 5, a
            // lean of 5 goes to 2.5, 0, then -1. On a straight it shrinks by a tenth per call and
            // snaps to 0 below half a degree.
            if (c0 < 5) {
                lean -= lean <= 0 ? 1 : 2.5;
            } else if (c0 > 5) {
                lean += lean >= 0 ? 1 : 2.5;
            } else if (lean != 0) {
                lean *= 0.9;
                if (std::abs(lean) < 0.5) lean = 0;
            }
            // Computed from the stored original so that bend factors do not multiply up from call
            // to call: an original of 5 on digit 1 gives 4 each time.
            rival->aimedSpeed = rival->aimedSpeed_original * bendFactor(c0);
            lean = std::clamp(lean, -60.0, 60.0);
            clip.setRotation(lean);
            // The opposite angle cancels the parent's rotation and keeps the shadow level.
            if (shadow) shadow->setRotation(-lean);
        }
    }

    placeTrailsOnStrip(strip, {road.stripX, road.stripY, road.stripScale});

    // Crashes: a rival close ahead whose drawn bounds touch the bike's. The cheap tests first.
    if (race.racePhase != RacePhase::Race || crashCooldown.running()) return;
    for (const auto& rival : scene.visibleVehicles) {
        const long vn = static_cast<long>(std::floor(rival->currentTile));
        // Close means less than ten strips, one tile, ahead and less than 70 to either side of x
        // 320.
        if (vn < riderStrip || vn >= riderStrip + 10 || std::abs(rival->clip->x() - 320) >= 70) continue;
        const platform::Affine stripToStage = scene.stripLayer->concatenatedTransform();
        if (!rival->clip->boundsUnder(stripToStage).intersects(scene.playerBike->bounds(nullptr))) continue;
        rider.speed *= 0.7;
        // Uses the rider's speed after the cut: 2 drops to 1.4 and the rival gains 5.6. If that
        // exceeds aimedSpeed, moveCar moves the rival once at the raised speed and then caps it.
        rival->speed += rider.speed * 4;
        race.comboCount = 0;
        crashCooldown.start();
        playEffect("CrashSound");
        startCrashFlash();
        rumblePad(0.8, 300);
        ++raceStats.crashes;
        switchEngineLoop("EngineAccelSound");
        rider.engineSoundState = "accelerate";
        return;  // the cooldown now runs: no second crash within 200 ms
    }
}

// The rival's clip must already be the last entry of scene.stripPieces; on an empty list, end() -
// 1 would be invalid.
const std::shared_ptr<platform::Clip>& Game::placeChallengerMarker(const platform::Clip& rivalClip,
                                                                 const platform::ClipBand& band) {
    const auto& marker = scene.challengerMarker.acquire();
    auto& order = scene.stripPieces;
    order.insert(order.end() - 1, marker);  // directly above its rival, the last piece placed
    // Each frame lasts two counts: 2 and 3 both give frame 1, 4 gives frame 2.
    marker->gotoAndStop(static_cast<int>(std::floor(race.blinkCounter / 2.0 + 0.1)));
    marker->setPosition(rivalClip.x(), rivalClip.y() - rivalClip.height() - 10);
    marker->setClipBand(band);
    return marker;
}

void Game::placeTrailsOnStrip(long strip, const StripRow& row) {
    // Trail clips stand where their rival was.
    const double scale = row.scale / 3;
    for (const auto& trail : scene.oneShotClips) {
        if (static_cast<long>(std::floor(trail->currentTile)) != strip) continue;
        trail->clip->setScale(scale);
        trail->clip->setPosition(row.x + trail->swayValue * scale, row.y);
        trail->clip->setClipBand({-platform::ClipBand::kOpen, road.crestLine});
        scene.stripPieces.push_back(trail->clip);
    }
}

// Draws rivals from the blended positions in blendedRivals_. Sway, lift and rotation are taken as
// given, so jumpCar, the lean and the crash test do not run here and the rivals' race state stays
// as it was.
void Game::placeRivalViewsOnStrip(long strip, const StripRow& here, const StripRow& next) {
    const platform::ClipBand behindCrest{-platform::ClipBand::kOpen, road.crestLine};
    auto& order = scene.stripPieces;
    for (const BlendedRival& drawn : blendedRivals_) {
        if (static_cast<long>(std::floor(drawn.strip)) != strip) continue;
        // Between this strip's row and the next, as far as the rival stands past this strip.
        const double f = drawn.strip - static_cast<double>(strip);
        // For a rival at 42.25, f is 0.25, so row scales of 4 here and 3.2 on the next strip blend
        // to 3.8 before the division.
        const double scale = std::lerp(here.scale, next.scale, f) / 3;
        platform::Clip& clip = *drawn.rival->clip;
        clip.setScale(scale);
        clip.setPosition(std::lerp(here.x, next.x, f) + drawn.sway * scale, std::lerp(here.y, next.y, f) + drawn.lift);
        clip.setRotation(drawn.rotation);
        clip.setClipBand(behindCrest);
        order.push_back(drawn.rival->clip);
        if (drawn.rival->isChallenger) placeChallengerMarker(clip, behindCrest);
    }
    placeTrailsOnStrip(strip, here);
}

// Leaves a trail at the rival's current place, taking a spare of the same kind before creating a
// new clip. moveCar cycles trailCounter through 1 to 3, so the kind changes from step to step.
void Game::dropTrail(const RivalCarBase& rival) {
    const int kind = std::clamp(rival.trailCounter, 1, 3) - 1;
    auto& spare = scene.spareTrails[kind];
    std::shared_ptr<RivalCarBase> trail;
    if (spare.empty()) {
        trail = RivalCarBase::makeTrail(runtime_.clips().create(kTrailClasses[kind]));
        trail->clip->setTakesInput(false);
        trail->clip->setChildrenTakeInput(false);
    } else {
        trail = std::move(spare.back());
        spare.pop_back();
    }
    trail->clip->gotoAndStop(1);
    trail->currentTile = rival.currentTile;
    trail->swayValue = rival.swayValue;
    // Stores the kind, counted from 1, so the trail can be matched to its list in
    // scene.spareTrails.
    trail->trailCounter = kind + 1;
    scene.oneShotClips.push_back(std::move(trail));
}

void Game::createRivals() {
    // The track's speed tier, by the exact text of its unlock price.
    const std::string_view price = trackTable()[static_cast<std::size_t>(track.currentTrack - 1)].unlockPrice;
    // Kept when the price matches none of the texts below.
    double tier = 5;
    if (price == "500") tier = 4.3;
    else if (price == "1000") tier = 7;
    else if (price == "1500") tier = 8.5;
    else if (price == "2000") tier = 10;

    platform::Random& random = runtime_.random();
    scene.vehicles.clear();
    for (int i = 0; i < kRivalCount; ++i) {
        const int kind = 1 + random.below(9);
        auto clip = runtime_.clips().create("RivalCar" + std::to_string(kind));
        clip->setTakesInput(false);
        clip->setChildrenTakeInput(false);
        clip->gotoAndStop(1);
        auto rival = std::make_shared<RivalCarBase>(std::move(clip), random);
        // At tier 5 the targets run from 4.8 for index 0 to 4.96 for index 8; tier 10 adds 1 to
        // each.
        rival->aimedSpeed = 3.8 + 0.02 * i + 0.2 * tier;
        rival->aimedSpeed_original = rival->aimedSpeed;
        // Sets the index and takes a first step, so rival 0 stands at 20.1. A drawn sway beyond
        // the maximum is pulled in here too: 600 becomes 245.
        rival->moveCar(kMinSway, kMaxSway, i);
        scene.vehicles.push_back(std::move(rival));
    }
}

}  // namespace game
