// Building a race scene from the loaded track and the upgrades, and taking it down again so that
// the next race finds the same conditions as the first.

#include <cmath>
#include <memory>

#include "race/ground.h"
#include "race/road_pieces.h"
#include "shell/game.h"
#include "shell/sound_bank.h"
#include "tracks/theme_scenery.h"

namespace game {

namespace {

using platform::DisplayObject;

// Top speed (km/h) for speed upgrade levels 1-4. Level 1 is 130 so that every purchase makes the
// bike faster.
double baseTopSpeedFor(int level) { return 120 + 10 * std::clamp(level, 1, 4); }
double nitroMaxSpeedFor(int level) { return 170 + 10 * std::clamp(level, 1, 4); }
double handlingFor(int level) { return 0.1 + 0.2 * std::clamp(level, 1, 4); }

std::shared_ptr<DisplayObject> container(double x, double y) {
    auto layer = std::make_shared<DisplayObject>();
    layer->setPosition(x, y);
    return layer;
}

}  // namespace

void Game::setupRace() {
    const platform::ClipLibrary& clips = runtime_.clips();
    // On a phone the race keys come from the on-screen keyboard.
    guardedAdCall("show keyboard", [this] { ads_.showKeyboard(); });

    // Speeds and handling from the upgrades.
    rider.baseTopSpeed = baseTopSpeedFor(upgrades.upgradeSpeed);
    rider.nitroMaxSpeed = nitroMaxSpeedFor(upgrades.upgradeNitroPower);
    rider.handling = handlingFor(upgrades.upgradeHandling);
    rider.upgradeAcc = upgrades.upgradeAcc;
    rider.nitro = 0;
    rider.topSpeed = rider.baseTopSpeed;

    if (musicChannel) musicChannel->stop();
    // The race's music is ready for the start; the menus' goes until the way back.
    keepOnlyMusic(kRaceMusic);
    switchEngineLoop("EngineStartSound");

    runtime_.stage().setFocus(&runtime_.stage());
    currentScreen = Screen::Play;
    scene.playerBike->gotoAndStop("duz");

    raceStats = RaceStats{};
    race.comboCount = 0;
    race.resetOffered = false;

    // The scene tree.
    const ThemeScenery& scenery = sceneryFor(track.trackTheme);
    scene.bg = clips.create(std::string(scenery.backgroundClass));
    scene.bg2 = clips.create(std::string(scenery.backgroundClass));
    scene.raceRoot = container(0, 0);
    scene.raceRoot->setName("raceRoot");
    scene.worldLayer = container(320, 480);
    scene.backgroundLayer = container(-320, -480);
    scene.stripLayer = container(-320, -480);
    scene.bikeLayer = container(0, 0);
    scene.raceLayer = clips.create("RaceHud");
    view.hud.capture(*scene.raceLayer);  // its own children only, before the popups join them
    if (auto clock = scene.raceLayer->childByName("clock_mc")) clock->setVisible(false);  // the last 30 s only
    prepareFeedback();
    prepareAchievementBanner();
    prepareGhosts();
    prepareSplits();
    scene.groundFill = std::make_shared<platform::Shape>();
    scene.fullScreenButton = clips.create("FullScreenButton");
    scene.playerTrail1 = clips.create("PlayerTrail1");
    scene.playerTrail2 = clips.create("PlayerTrail2");

    scene.backgroundLayer->addChild(scene.groundFill);
    scene.backgroundLayer->addChild(scene.bg);
    root->addChild(scene.raceRoot);
    scene.raceRoot->addChild(scene.worldLayer);
    scene.worldLayer->addChild(scene.backgroundLayer);
    scene.worldLayer->addChild(scene.stripLayer);
    scene.raceRoot->addChild(scene.bikeLayer);
    scene.bikeLayer->addChild(scene.playerTrail1);
    scene.bikeLayer->addChild(scene.playerTrail2);
    scene.bikeLayer->addChild(scene.playerBike);
    scene.playerBike->setPosition(kBikeX, kBikeGroundY);
    scene.playerTrail1->setPosition(kBikeX, 465);
    scene.playerTrail2->setPosition(kBikeX, 485);
    scene.raceRoot->addChild(scene.raceLayer);
    scene.raceRoot->addChild(scene.fullScreenButton);
    scene.fullScreenButton->setPosition(kFullScreenButtonX, 600);
    setupRain();
    scene.stripLayer->setChildrenTakeInput(false);
    scene.stripLayer->setTakesInput(false);

    // The ground colour shows beside and below the background, the base colour above it; the
    // background is opaque in between, so neither is filled under it.
    scene.groundColour = scenery.ground;
    scene.baseColour = scenery.base;
    layGround(scene);

    // The pieces of the road picture, resolved once from the theme.
    const ThemeRoadPieces& pieces = roadPiecesFor(track.trackTheme);
    scene.road1 = ClipPool(clips, std::string(pieces.road1));
    scene.road2 = ClipPool(clips, std::string(pieces.road2));
    scene.bridgeEmpty = ClipPool(clips, std::string(pieces.stripForEmpty));
    scene.bridgeLine = ClipPool(clips, std::string(pieces.stripForLine));
    scene.bridgeOther = ClipPool(clips, std::string(pieces.stripForOther));
    scene.fillEmpty = ClipPool(clips, std::string(pieces.stripForEmpty));
    scene.fillLine = ClipPool(clips, std::string(pieces.stripForLine));
    scene.fillOther = ClipPool(clips, std::string(pieces.stripForOther));

    scene.challengerMarker = ClipPool(clips, "ChallengerMarker");
    // A time trial is the rider alone with the ghosts.
    if (!track.timeTrial) createRivals();
    race.racePosition = static_cast<int>(scene.vehicles.size()) + 1;
    reserveRacePieces();
    // Alone there is no place to show.
    for (const char* name : {"positionPanel", "position_txt", "positionOf_txt"})
        if (auto part = scene.raceLayer->childByName(name)) part->setVisible(!track.timeTrial);
    // With a bet on, one of the rivals 4 to 8 carries the challenger's marker: k rounds a
    // random 0..4 half up, so 0 and 4 come half as often as 1, 2 and 3.
    if (!bet.betRival.empty() && scene.vehicles.size() == static_cast<std::size_t>(kRivalCount)) {
        const int k = static_cast<int>(std::floor(runtime_.random().next() * 4 + 0.5));
        scene.challenger = scene.vehicles[static_cast<std::size_t>(kRivalCount - k - 1)];
        scene.challenger->isChallenger = true;
    }

    showTouchControls();
    fitToView();
    race.finishTriggered = false;
    race.racePhase = RacePhase::Start;
    countdownCount = 6;
    countdownTimer.reset();
    countdownTimer.start();

    frameSteps_.on(FrameSteps::Race);
    if (auto more = scene.raceLayer->childByName("moreGames_btn")) {
        offerButton(more, hasMoreGames());  // only where there is a more-games page
        more->setHandCursor(true);
        scene.hudButtons.add(more, platform::EventType::PointerDown, [this](platform::Event&) { openMoreGames(); });
    }
    scene.fullScreenButton->setHandCursor(true);
    scene.hudButtons.add(scene.fullScreenButton, platform::EventType::PointerDown, [this](platform::Event&) { toggleFullScreen(); });
}

void Game::teardownRace() {
    closePausePanel();
    if (engineChannel) engineChannel->stop();
    if (musicChannel) musicChannel->stop();
    raceClock.stop();
    // The countdown has always ended before a race can be left through the game's own screens;
    // stopping it here as well keeps a teardown at any other moment from ticking into no scene.
    countdownTimer.stop();
    countdownClip.reset();

    frameSteps_.off(FrameSteps::Race);
    removeRaceKeys();

    scene.hudButtons.clear();
    if (scene.stripLayer) scene.stripLayer->removeAllChildren();
    scene.roadPieces.clear();
    scene.roadsidePieces.clear();
    scene.challengerMarkers.clear();
    scene.stripPieces.clear();
    scene.oneShotClips.clear();
    collectedTiles.clear();
    removeRain();
    clearHudMessage();
    scene.hudMessage.reset();
    raceStats = RaceStats{};
    banner = AchievementBanner{};
    ghosts = GhostRace{};
    splits = SplitTimes{};

    controls.touch.remove();
    view.hud.clear();
    view.touch.clear();
    // Take the tree apart; only the bike is kept.
    if (scene.bikeLayer) scene.bikeLayer->removeAllChildren();
    if (scene.raceRoot) scene.raceRoot->removeFromParent();
    auto bike = std::move(scene.playerBike);
    scene = RaceScene{};
    scene.playerBike = std::move(bike);
    scene.playerBike->setPosition(kBikeX, kBikeGroundY);

    // A bet belongs to the race it was placed for: whichever way the race ended, none is left.
    bet = BetState{};
    // The rider and the road back at their starting values, whole; the upgrades' part stays.
    rider.run() = RiderRun{};
    road = RoadProjection{};
}

}  // namespace game
