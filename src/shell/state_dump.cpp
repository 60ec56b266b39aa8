// The state dump that tests and tools read: one JSON object with the game's own field names.

#include <nlohmann/json.hpp>

#include "career/achievements.h"
#include "platform/display/pressables.h"
#include "platform/display/touch_reach.h"
#include "platform/display/text_field.h"
#include "shell/game.h"
#include "shell/help_keys.h"

namespace game {

namespace {

// On a touch screen each innermost one that a press can reach also gives the area a finger's
// press reaches it in, through its centre (hitW by hitH stage units).
nlohmann::json pressablesOf(platform::Stage& stage) {
    // Starts as an array so that a stage with nothing to press dumps as [] and not as null, which
    // a default-made json value would give.
    nlohmann::json list = nlohmann::json::array();
    const platform::TouchReach reach(stage);
    for (const platform::Pressable& p : reach.pressables()) {
        nlohmann::json entry = {{"name", p.name}, {"x", p.rect.x}, {"y", p.rect.y}, {"w", p.rect.width}, {"h", p.rect.height}};
        // hitW and hitH are written only when the stage has a touch reach and a hit area is found,
        // so a reader must allow for entries without them.
        if (stage.touchReach() > 0)
            if (const auto hit = reach.hitArea(p, stage.touchReach())) {
                entry["hitW"] = hit->width;
                entry["hitH"] = hit->height;
            }
        list.push_back(std::move(entry));
    }
    return list;
}

// Builds the whole object afresh for stateDump, stateField and hasStateField alike, so the three
// agree on names and values. Panels, clips and screens that may be absent are tested before they
// are read, and their keys are still written, with an empty, zero or false value. The set of
// top-level keys therefore stays the same whatever is on screen; keep that when adding a field, or
// hasStateField starts to depend on the moment.
nlohmann::json dumpObject(const Game& g, long frame, platform::Stage& stage) {
    nlohmann::json j;
    j["frame"] = frame;
    j["currentScreen"] = screenName(g.currentScreen);
    // appState becomes 1 in playGameFrames whether or not the preloader was needed. With the whole
    // package already there, runPreloader leaves before it sets preloaderShown or works out
    // loadPercent, so neither of those can tell that loading is over. closePreloader leaves
    // preloaderShown set, so true does not mean that the preloader is still up.
    j["appState"] = g.startup.appState;
    j["preloaderShown"] = g.startup.preloaderShown;
    j["loadPercent"] = g.startup.loadPercent;
    j["introPlaying"] = g.startup.intro != nullptr;
    // The instructions panel is tested first and hides the credits panel here if both have a clip.
    j["menuPanel"] = g.instructionsPanel.clip ? "instructions" : g.creditsPanel.clip ? "credits" : "";
    j["transitioning"] = g.screenChange.running();
    j["pressables"] = pressablesOf(stage);
    j["racePhase"] = racePhaseName(g.race.racePhase);
    j["currentTrack"] = g.track.currentTrack;
    j["trackTheme"] = g.track.trackTheme;
    j["timeLimit"] = g.track.timeLimit;
    j["elapsedSeconds"] = g.track.elapsedSeconds;
    j["drawDistance"] = g.race.drawDistance;
    j["detailLevel"] = g.race.detailLevel;
    j["racePosition"] = g.race.racePosition;
    j["comboCount"] = g.race.comboCount;
    j["finishTriggered"] = g.race.finishTriggered;
    j["resetOffered"] = g.race.resetOffered;
    j["roadX"] = g.road.roadX;
    j["roadSlope"] = g.road.roadSlope;
    j["curveValue"] = g.road.curveValue;

    const RiderState& r = g.rider;
    j["speed"] = r.speed;
    j["currentTile"] = r.currentTile;
    j["topSpeed"] = r.topSpeed;
    j["steerValue"] = r.steerValue;
    j["leanCounter"] = r.leanCounter;
    j["jumpSpeed"] = r.jumpSpeed;
    j["nitro"] = r.nitro;
    j["nitroActive"] = r.nitroActive;
    j["offRoad"] = r.offRoad;
    j["engineSoundState"] = r.engineSoundState;

    // A nested object: stateField looks at top-level keys only, so it gives these four together
    // under "raceStats" and finds nothing for "crashes".
    j["raceStats"] = {{"overtakeScore", g.raceStats.overtakeScore},
                      {"topSpeedScore", g.raceStats.topSpeedScore},
                      {"crashes", g.raceStats.crashes},
                      {"penalties", g.raceStats.penalties}};
    j["upgradeSpeed"] = g.upgrades.upgradeSpeed;
    j["upgradeAcc"] = g.upgrades.upgradeAcc;
    j["upgradeHandling"] = g.upgrades.upgradeHandling;
    j["upgradeNitroPower"] = g.upgrades.upgradeNitroPower;
    j["betRival"] = g.bet.betRival;
    j["betAmount"] = g.bet.betAmount;
    j["betWon"] = g.bet.betWon;
    j["moneyTotal"] = g.progress.moneyTotal;
    j["saveNotice"] = g.saveNotice.panel ? g.saveNotice.text : std::string();  // on screen now
    j["unlockedTracks"] = g.progress.unlockedTracks;
    j["unlockedRivals"] = g.progress.unlockedRivals;
    j["beatenRivals"] = g.progress.beatenRivals;
    j["money_upSpeed"] = g.progress.money_upSpeed;
    j["money_upNitro"] = g.progress.money_upNitro;
    j["money_upAcc"] = g.progress.money_upAcc;
    j["money_upHandling"] = g.progress.money_upHandling;
    j["globalSoundLevel"] = g.volumes.globalSoundLevel;
    j["globalMusicLevel"] = g.volumes.globalMusicLevel;
    j["totalScore"] = g.career.totalScore;
    j["track_userPositions"] = g.career.track_userPositions;
    j["track_userTimes"] = g.career.track_userTimes;
    j["track_userScores"] = g.career.track_userScores;
    j["firstRaceHelpPending"] = g.career.firstRaceHelpPending;
    j["firstRaceHelpShown"] = static_cast<bool>(g.firstRaceHelpPanel);
    // The controls the help panel that is up teaches ("keys" or "touch"); "" with none up.
    const auto& help = g.firstRaceHelpPanel ? g.firstRaceHelpPanel.clip : g.instructionsPanel.clip;
    // The first-race panel goes before the instructions panel, so it decides the answer when both
    // are up.
    j["helpControls"] = help ? helpControlsName(helpControlsOf(*help)) : "";
    j["countdownCount"] = g.countdownCount;
    j["lastRaceScore"] = g.lastRaceScore;
    j["paused"] = static_cast<bool>(g.pausePanel);
    j["weatherLevel"] = g.weatherLevel;
    j["qualityOption"] = g.qualityOption;
    j["scorePopups"] = g.scorePopupTexts();
    j["crashFlash"] = g.feedback.crashFramesLeft;
    // Two words only: any quality other than High reads "low".
    j["renderQuality"] = stage.quality() == platform::RenderQuality::High ? "high" : "low";
    j["cameraTilt"] = g.controls.cameraTilt;
    j["motion"] = g.motion.text();
    j["keyBindings"] = g.controls.keyBindings.codes();
    j["touchControls"] = g.controls.touch.shown();
    j["touchSeen"] = g.controls.touch.seen();  // the run has been played by touch
    // A negative pad number means that none is playing; pad 0 counts as one.
    j["padPlaying"] = g.controls.pad.playingPad() >= 0;
    j["padRumbles"] = g.controls.rumbles;
    j["vibration"] = g.controls.vibration;
    j["phoneVibrations"] = g.controls.vibrations;
    // Without a world layer there is no rotation to read, and 0.0 is given, the same as for a
    // level world.
    j["worldRotation"] = g.scene.worldLayer ? g.scene.worldLayer->rotation() : 0.0;
    j["bank"] = g.rider.bank;
    j["focus"] = g.focus.focused();
    // The clip alone is not enough: the menu counts as active only while it also has press
    // listeners in menuPress.
    j["mainMenuActive"] = g.mainMenu.clip && !g.mainMenu.menuPress.empty();
    j["controlsPanel"] = g.controlsPanel.clip != nullptr;
    j["controlsMessage"] = g.controlsPanel.message;
    // The selection screen: whether it takes input, the panel over it, what its boxes show.
    j["trackSelectWired"] = g.trackSelect && g.trackSelect->wired;
    j["openPanel"] = g.trackSelect ? panelName(g.trackSelect->panel) : "";
    // Reads one text field inside a named child of the selection screen. A missing screen, parent
    // or field each ends in an empty string, so the keys below can be read on any screen.
    const auto text = [&](std::string_view parent, std::string_view name) {
        const auto p = g.trackSelect ? g.trackSelect->child(parent) : nullptr;
        const auto field = p ? p->child<platform::TextField>(name) : nullptr;
        return field ? field->text() : std::string();
    };
    j["trackInfoNo"] = text("trackInfo", "trackNo");
    j["trackInfoBest"] = text("trackInfo", "best");
    // What the bottom bar's words say a tap does: "choose", or after a touch screen's first tap on a
    // track "race", "buy" or "locked"; and the track that tap chose (0 for none).
    j["footerHint"] = g.trackSelect ? g.trackSelect->footerHint() : "";
    j["touchChosenTrack"] = g.trackSelect ? g.trackSelect->touchShownSlot : 0;
    j["moneyBox"] = text("moneyBox", "txt");
    // Achievements and records.
    nlohmann::json earned = nlohmann::json::array();
    // Each achievement's flag is a pointer to a member of the career record, applied here with .*
    // to read the value. The position in the array is the Achievement's number, so reordering that
    // enum changes what a reader finds at each index.
    for (std::size_t i = 0; i < kAchievementCount; ++i) earned.push_back(g.career.*achievementInfo(static_cast<Achievement>(i)).flag);
    j["achievements"] = earned;
    j["achievementBanner"] = g.banner.shown();
    j["recordsPanel"] = g.recordsPanel.clip != nullptr;
    j["trackFinishes"] = g.career.track_finishes;
    j["track_10passes"] = g.career.track_10passes;
    j["raceOvertakes"] = g.raceStats.overtakes;
    j["bestCombo"] = g.raceStats.bestCombo;
    j["longestTopSpeedRun"] = g.raceStats.longestTopSpeedRun;
    j["topSpeedReached"] = g.raceStats.topSpeedReached;
    // Ghosts: the player's own best and the imported one, where they are at this race frame.
    const auto ghostFields = [&](const char* prefix, const ShownGhost& ghost) {
        // The prefix makes four keys: "ghost" gives ghostShown, ghostStrip, ghostLateral and
        // ghostFrames. Both ghosts are looked up at the same g.ghosts.frame, which is also dumped
        // as raceFrame.
        const std::string p = prefix;
        const GhostFrame* f = ghost.at(g.ghosts.frame);
        j[p + "Shown"] = ghost.placed;
        // A strip of -1 marks that the ghost has no frame at this moment. The lateral value is
        // then 0.0, which a real frame may also hold, so check the strip first.
        j[p + "Strip"] = f ? f->strips() : -1.0;
        j[p + "Lateral"] = f ? f->lateralPixels() : 0.0;
        j[p + "Frames"] = ghost.run.frames.size();
    };
    ghostFields("ghost", g.ghosts.best);
    ghostFields("importedGhost", g.ghosts.imported);
    j["raceFrame"] = g.ghosts.frame;
    j["runFrames"] = g.ghosts.recording.frames.size();  // this race's run so far
    j["ghostOption"] = g.ghostOption;
    j["ghostReplaced"] = g.ghosts.replaced;
    j["splitText"] = g.splits.shownText();
    // 0.0 stands for no finish split yet, and a split of exactly zero reads the same.
    j["finishSplit"] = g.splits.finishSeconds ? *g.splits.finishSeconds : 0.0;
    // The time trial: the loaded track ridden alone with its ghosts; the time-trial panel's line.
    j["timeTrial"] = g.track.timeTrial;
    j["trialMessage"] = g.trackSelect ? g.trackSelect->trialMessage : std::string();
    j["rivals"] = g.scene.vehicles.size();
    return j;
}

}  // namespace

// The text is compact, on one line, with its keys in alphabetical order and not in the order
// written above. The json library throws on a string that is not valid UTF-8, so the texts put
// into the dump must be.
std::string Game::stateDump() const {
    return dumpObject(*this, static_cast<long>(runtime_.clock().frames()), runtime_.stage()).dump();
}

// Gives one top-level field as text. An unknown name and a field holding an empty string both give
// "", and hasStateField tells them apart.
std::string Game::stateField(const std::string& field) const {
    const nlohmann::json j = dumpObject(*this, static_cast<long>(runtime_.clock().frames()), runtime_.stage());
    const auto it = j.find(field);
    if (it == j.end()) return "";
    // Strings come back bare, without JSON quotes or escapes; everything else as JSON text, so a
    // number 3 gives "3" and a flag gives "true" or "false".
    return it->is_string() ? it->get<std::string>() : it->dump();
}

// Builds a full dump just to test one name, so it costs as much as reading the field.
bool Game::hasStateField(const std::string& field) const {
    return dumpObject(*this, static_cast<long>(runtime_.clock().frames()), runtime_.stage()).contains(field);
}

}  // namespace game
