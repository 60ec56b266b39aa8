// The bet panel, shown for every unlocked track pressed on the selection screen, and the rivals
// list. The bet panel names the track's rival and offers a bet at the row's stake or twice it, or
// a race without a bet; a track without a rival only offers to go on. No money moves here: the
// stake is only checked against the money, and paid or taken on the results screen.

#include <string>

#include "career/money.h"
#include "career/rival_roster.h"
#include "platform/display/text_field.h"
#include "shell/game.h"
#include "tracks/track_table.h"

namespace game {

namespace {

// Where the panel's "not enough money" message slides in from, and to.
constexpr double kNoMoneyFromX = 172;
constexpr double kNoMoneyToX = 202;

}  // namespace

void Game::openBetPanel() {
    if (!trackSelect || trackSelect->panel != TrackSelectPanel::None) return;
    TrackSelectScreen& s = *trackSelect;
    auto panel = s.child("betPanel");
    if (!panel) return;
    playInterfaceCue("ClickSound");
    for (const NamedRival& rival : kRivalRoster)
        if (auto portrait = panel->childByName(rival.portrait)) portrait->setVisible(false);
    if (auto dimmer = s.child("dimmer")) {
        dimmer->setAlpha(1);
        dimmer->setVisible(true);
    }
    showTakingInput(panel, true);
    if (auto message = panel->childByName("notEnoughMoney")) message->setVisible(false);
    const TrackRow& row = trackRow(track.currentTrack);
    platform::setChildText(*panel, "trackNo", std::string(row.tN));

    using platform::EventType;
    const auto press = [&](std::string_view name, void (Game::*choice)()) {
        auto button = panel->findByPath(name);
        if (button) button->setHandCursor(true);
        s.betHandlers.add(button, EventType::PointerDown, [this, choice](platform::Event&) { (this->*choice)(); });
    };
    auto none = panel->childByName("ch_none");
    // The time trial stands on the sub-panel of a track without a rival, and on the panel itself
    // beside the bets of one with a rival.
    const std::string_view timeTrial = row.rival.empty() ? "ch_none/timeTrial_btn" : "timeTrial_btn";
    showTakingInput(panel->childByName("timeTrial_btn"), !row.rival.empty());
    press(timeTrial, &Game::openTimeTrialPanel);
    if (row.rival.empty()) {
        showTakingInput(none, true);
        press("ch_none/proceed_btn", &Game::betProceed);
    } else {
        showTakingInput(none, false);
        press("accept_btn", &Game::betAccept);
        press("double_btn", &Game::betDouble);
        press("pass_btn", &Game::betPass);
        platform::setChildText(*panel, "betAmount", "$ " + moneyText(row.bet));
        platform::setChildText(*panel, "challengerName", std::string(row.rival));
        if (const auto index = rosterIndex(row.rival)) {
            if (auto portrait = panel->childByName(kRivalRoster[*index].portrait)) portrait->setVisible(true);
            // Met from now on, whatever the player chooses.
            progress.unlockedRivals[*index] = true;
        }
    }
    saveCareer();
    press("back_btn", &Game::closeBetPanel);
    if (row.rival.empty()) offerFocus(panel, {"ch_none/proceed_btn", "ch_none/timeTrial_btn", "back_btn"}, [this] { closeBetPanel(); });
    else offerFocus(panel, {"pass_btn", "accept_btn", "double_btn", "timeTrial_btn", "back_btn"}, [this] { closeBetPanel(); });
    s.panel = TrackSelectPanel::Bet;
    setTrackSelectLive(s, false);
}

namespace {

// A bet of `multiple` times the row's stake: placed and raced when the money covers it, else
// refused with the panel's message sliding in (again from its start at every refusal).
void stakeBet(Game& g, int multiple) {
    if (!g.trackSelect || g.trackSelect->panel != TrackSelectPanel::Bet) return;
    auto message = g.trackSelect->child("betPanel", "notEnoughMoney");
    if (message) message->setVisible(false);
    const TrackRow& row = trackRow(g.track.currentTrack);
    const std::int64_t stake = std::int64_t{wholeNumber(row.bet)} * multiple;
    if (!canAfford(g.progress.moneyTotal, stake)) {
        g.playInterfaceCue("DenySound");
        if (message) {
            message->setVisible(true);
            message->setX(kNoMoneyFromX);
            g.runtime().tweener().tween(message, {.duration = 0.5, .ease = platform::Ease::ElasticOut, .x = kNoMoneyToX});
        }
        return;
    }
    g.playInterfaceCue("ConfirmSound");
    g.bet.betAmount = static_cast<int>(stake);
    g.bet.betRival = std::string(row.rival);
    g.track.timeTrial = false;
    g.closeBetPanel();
    g.loadTrack();
}

}  // namespace

void Game::betAccept() { stakeBet(*this, 1); }

void Game::betDouble() { stakeBet(*this, 2); }

void Game::betPass() {
    if (!trackSelect || trackSelect->panel != TrackSelectPanel::Bet) return;
    bet.betAmount = 0;
    bet.betRival.clear();
    track.timeTrial = false;
    closeBetPanel();
    loadTrack();
}

void Game::betProceed() { betPass(); }

void Game::closeBetPanel() {
    if (!trackSelect || trackSelect->panel != TrackSelectPanel::Bet) return;
    TrackSelectScreen& s = *trackSelect;
    auto panel = s.child("betPanel");
    if (panel) {
        if (auto message = panel->childByName("notEnoughMoney")) message->setVisible(false);
        showTakingInput(panel->childByName("ch_none"), false);
        showTakingInput(panel, false);
    }
    if (auto dimmer = s.child("dimmer")) dimmer->setVisible(false);
    s.betHandlers.clear();
    s.panel = TrackSelectPanel::None;
    setTrackSelectLive(s, true);
    letNoPressThrough();
}

void Game::openRivalsList() {
    if (!trackSelect || trackSelect->panel != TrackSelectPanel::None) return;
    TrackSelectScreen& s = *trackSelect;
    auto dimmer = s.child("dimmer");
    auto panel = s.child("rivalsPanel");
    if (!panel) return;
    playInterfaceCue("ClickSound");
    for (const auto& o : {dimmer, panel}) {
        if (!o) continue;
        showTakingInput(o, true);
        o->setAlpha(1);
        o->setHandCursor(true);
        s.rivalsHandlers.add(o, platform::EventType::PointerDown, [this](platform::Event&) { closeRivalsList(); });
    }
    fillRivalsList();
    offerFocus(panel, {""}, [this] { closeRivalsList(); });  // the whole list closes it
    s.panel = TrackSelectPanel::Rivals;
    setTrackSelectLive(s, false);
}

void Game::fillRivalsList() {
    if (!trackSelect) return;
    auto panel = trackSelect->child("rivalsPanel");
    if (!panel) return;
    for (std::size_t i = 0; i < kRivalRoster.size(); ++i) {
        const std::string n = std::to_string(i + 1);
        const bool met = progress.unlockedRivals[i];
        if (auto locked = panel->childByName("locked" + n)) locked->setVisible(!met);
        if (auto check = panel->child<platform::Clip>("check" + n)) {
            check->setVisible(met);
            check->gotoAndStop(progress.beatenRivals[i] ? 5 : 1);
        }
    }
}

void Game::closeRivalsList() {
    if (!trackSelect || trackSelect->panel != TrackSelectPanel::Rivals) return;
    TrackSelectScreen& s = *trackSelect;
    for (const auto& o : {s.child("dimmer"), s.child("rivalsPanel")}) {
        showTakingInput(o, false);
        if (o) o->setHandCursor(false);
    }
    s.rivalsHandlers.clear();
    s.panel = TrackSelectPanel::None;
    setTrackSelectLive(s, true);
    letNoPressThrough();
}

}  // namespace game
