// Drawing between two race steps. Every step leaves a view of what drawing needs (camera, road,
// bike, background, rivals); a present between two steps poses the race scene at a blend of the
// two latest views, is drawn from it, and the step's own picture is put back exactly, so that no
// race number ever depends on what was presented. Objects that come or go in a step (a strip
// entering the draw distance, a rival, a trail, a pickup) do so at that step.

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/display/text_field.h"

#include "race/ground.h"
#include "race/track_codes.h"
#include "shell/game.h"

namespace game {

BetweenStepsPicture::~BetweenStepsPicture() {
    if (game_) game_->restoreStepPicture();
}

void Game::recordStepView() {
    std::swap(stepViews.earlier, stepViews.later);
    StepView& view = stepViews.later;  // the storage of the one before last, written over
    view.frame = static_cast<long>(runtime_.clock().frames());
    view.scene = scene.raceRoot.get();
    // As the frame loop took the walk's start (steps 8 and 13).
    const long tile = static_cast<long>(std::floor(rider.currentTile));
    const int subStep = static_cast<int>(std::floor((rider.currentTile - std::floor(rider.currentTile)) * 10));
    const long riderStrip = static_cast<long>(std::floor(rider.currentTile * 10));
    view.cameraStrip = tile * 10 + subStep;
    view.drawDistance = race.drawDistance;
    view.roadX = road.roadX;
    view.roadSlope = road.roadSlope;
    view.cameraY = road.cameraY;
    view.pitch = road.pitchValue;
    const auto curve = curveForDigit(codeDigit(track.trackCodes, codeIndexForTile(tile), 0));
    view.curveAtStart = curve ? *curve : stepViews.earlier.curveAtEnd;
    view.curveAtEnd = road.curveValue;
    view.worldRotation = scene.worldLayer->rotation();
    view.bikeY = scene.playerBike->y();
    view.trail1X = scene.playerTrail1->x();
    view.trail2X = scene.playerTrail2->x();
    view.backgroundX = scene.bg->x();
    view.backgroundY = scene.bg->y();
    view.backgroundWidth = scene.bg->width();
    view.collectedCount = collectedTiles.size();
    view.rivals.clear();
    const bool starting = race.racePhase == RacePhase::Start;
    for (const auto& rival : scene.visibleVehicles)
        view.rivals.push_back({rival.get(), static_cast<long>(std::floor(rival->currentTile)) - riderStrip,
                               rival->swayValue, starting ? 0 : rival->changeInY, rival->clip->rotation()});
}

BetweenStepsPicture Game::poseForPresent(bool betweenSteps, double alpha) {
    const StepView& b = stepViews.later;
    if (heldStepPicture_.held || !scene.built() || b.scene != scene.raceRoot.get()) return {};
    HeldStepPicture& held = heldStepPicture_;
    held.held = true;
    held.road = road;
    held.between = false;
    held.stripChildren.clear();
    held.poolsUsed.clear();
    held.placements.clear();

    // The readout and the lean pose as the latest step left them: the frame loop shows both as
    // they stood when the step began, one step late.
    held.speedText.reset();
    if (const auto speed = scene.raceLayer->child<platform::TextField>("speed_txt")) {
        held.speedText = speed->text();
        speed->setText(std::to_string(static_cast<long>(rider.speed * 200)));
    }
    held.bikeFrame = scene.playerBike->currentFrame();
    held.bikePlaying = scene.playerBike->isPlaying();
    if (race.racePhase == RacePhase::Race) {
        const std::string_view label = leanLabel(rider.leanCounter);
        if (scene.playerBike->currentLabel() != label) scene.playerBike->gotoAndStop(label);
    }
    if (betweenSteps && canDrawBetweenSteps()) poseBetweenSteps(std::clamp(alpha, 0.0, 1.0));
    return BetweenStepsPicture(*this);
}

void Game::poseBetweenSteps(double alpha) {
    const StepView& a = stepViews.earlier;
    const StepView& b = stepViews.later;
    const auto blend = [alpha](double from, double to) { return std::lerp(from, to, alpha); };

    // Hold what the step left.
    HeldStepPicture& held = heldStepPicture_;
    held.between = true;
    held.stripChildren.assign(scene.stripLayer->children().begin(), scene.stripLayer->children().end());
    for (ClipPool* pool : stripPools()) held.poolsUsed.push_back(pool->used());
    for (ClipPool& pool : scene.roadsidePools) held.poolsUsed.push_back(pool.used());
    const auto hold = [&](const std::shared_ptr<platform::DisplayObject>& object) {
        if (object) held.placements.push_back(HeldPlacement::of(object));
    };
    for (const auto& rival : scene.visibleVehicles) hold(rival->clip);
    for (const auto& trail : scene.oneShotClips) hold(trail->clip);
    const auto shadow = scene.playerBike->childByName("shadow");
    for (const auto& object : {scene.worldLayer, std::static_pointer_cast<platform::DisplayObject>(scene.playerBike), shadow,
                               std::static_pointer_cast<platform::DisplayObject>(scene.playerTrail1),
                               std::static_pointer_cast<platform::DisplayObject>(scene.playerTrail2),
                               std::static_pointer_cast<platform::DisplayObject>(scene.bg),
                               std::static_pointer_cast<platform::DisplayObject>(scene.bg2),
                               std::static_pointer_cast<platform::DisplayObject>(scene.groundFill)})
        hold(object);
    held.secondBackgroundShown = scene.bg2->parent() == scene.backgroundLayer.get();

    // The rivals drawn in the later step, blended where the earlier one drew them too.
    blendedRivals_.clear();
    for (const StepView::Rival& later : b.rivals) {
        const auto it = std::find_if(a.rivals.begin(), a.rivals.end(),
                                     [&](const StepView::Rival& r) { return r.rival == later.rival; });
        const auto rival = std::find_if(scene.visibleVehicles.begin(), scene.visibleVehicles.end(),
                                        [&](const auto& v) { return v.get() == later.rival; });
        if (rival == scene.visibleVehicles.end()) continue;
        const double laterStrip = static_cast<double>(b.cameraStrip + later.strip);
        if (it == a.rivals.end()) {
            blendedRivals_.push_back({rival->get(), laterStrip, later.sway, later.lift, later.rotation});
        } else {
            blendedRivals_.push_back({rival->get(), blend(static_cast<double>(a.cameraStrip + it->strip), laterStrip),
                                      blend(it->sway, later.sway), blend(it->lift, later.lift),
                                      blend(it->rotation, later.rotation)});
        }
    }

    // The road from the blended camera, out to the later step's far strip.
    const double camera = blend(static_cast<double>(a.cameraStrip), static_cast<double>(b.cameraStrip));
    const long first = std::max(0L, static_cast<long>(std::floor(camera)));
    road.roadX = blend(a.roadX, b.roadX);
    road.roadSlope = blend(a.roadSlope, b.roadSlope);
    road.cameraY = blend(a.cameraY, b.cameraY);
    road.pitchValue = blend(a.pitch, b.pitch);
    road.curveValue = first < b.cameraStrip ? a.curveAtStart : b.curveAtStart;
    scene.stripLayer->removeAllChildren();
    walkRoad({first / 10, static_cast<int>(first % 10), static_cast<int>(b.cameraStrip + b.drawDistance - first), true,
              std::clamp(camera - static_cast<double>(first), 0.0, 1.0)});
    // The ghosts the step placed stand where the step put them, in front of the road.
    for (const ShownGhost* ghost : {&ghosts.best, &ghosts.imported})
        if (ghost->clip && ghost->placed) scene.stripLayer->addChild(ghost->clip);

    // The camera bank, the bike's rise with its shadow, the trails and the background.
    const double bank = blend(a.worldRotation, b.worldRotation);
    scene.worldLayer->setRotation(bank);
    const double bikeY = blend(a.bikeY, b.bikeY);
    scene.playerBike->setY(bikeY);
    if (shadow) {
        shadow->setRotation(bank);
        shadow->setY(bikeY < kBikeGroundY ? 25 + (kBikeGroundY - bikeY) : 25);
    }
    scene.playerTrail1->setX(blend(a.trail1X, b.trail1X));
    scene.playerTrail2->setX(blend(a.trail2X, b.trail2X));
    // A copy that wrapped in the later step is blended from where it stood before, unwrapped.
    double fromX = a.backgroundX;
    const double wrap = b.backgroundWidth - 2;
    if (b.backgroundX - fromX > wrap / 2) fromX += wrap;
    else if (fromX - b.backgroundX > wrap / 2) fromX -= wrap;
    placeBackgroundCopies(scene, runtime_.stage().visibleRect(), blend(fromX, b.backgroundX), blend(a.backgroundY, b.backgroundY));
}

void Game::restoreStepPicture() {
    HeldStepPicture& held = heldStepPicture_;
    if (!held.held) return;
    held.held = false;
    if (!scene.built()) return;
    if (held.between) {
        scene.stripLayer->removeAllChildren();
        for (const auto& child : held.stripChildren) scene.stripLayer->addChild(child);
        held.stripChildren.clear();
        std::size_t i = 0;
        for (ClipPool* pool : stripPools()) pool->releaseTo(held.poolsUsed[i++]);
        // Pools the present was the first to need are left empty.
        for (ClipPool& pool : scene.roadsidePools) pool.releaseTo(i < held.poolsUsed.size() ? held.poolsUsed[i++] : 0);
        // The shadow held is the posed frame's: its placement goes back before the frame does.
        for (const HeldPlacement& placement : held.placements) placement.restore();
        platform::DisplayObject& layer = *scene.backgroundLayer;
        const bool shown = scene.bg2->parent() == &layer;
        if (held.secondBackgroundShown && !shown) layer.addChildAt(scene.bg2, 1);
        if (!held.secondBackgroundShown && shown) layer.removeChild(scene.bg2.get());
        layGround(scene);
    }
    if (scene.playerBike->currentFrame() != held.bikeFrame) {
        if (held.bikePlaying) scene.playerBike->gotoAndPlay(held.bikeFrame);
        else scene.playerBike->gotoAndStop(held.bikeFrame);
    }
    if (held.speedText)
        if (const auto speed = scene.raceLayer->child<platform::TextField>("speed_txt")) speed->setText(*held.speedText);
    road = held.road;
}

}  // namespace game
