// The unlock panel of the selection screen: it sells the locked track of `track.currentTrack`
// for its row's price. It opens only when the money covers the price; the confirm checks again,
// so the money never goes below zero.

#include <string>

#include "career/money.h"
#include "platform/display/text_field.h"
#include "shell/game.h"
#include "tracks/track_table.h"

namespace game {

// Takes a purchase from question to save through one piece of shared state, the screen's `panel`
// value. Opening fills in the texts, wires the buttons and sets it to Unlock; confirming and
// closing do nothing in any other state. The track travels in `track.currentTrack`, which
// onTrackPress sets just before opening, so it must not change while the panel is up. Both
// outcomes of a confirm end in closeUnlockPanel, which undoes what opening did.
void Game::openUnlockPanel() {
    if (!trackSelect || trackSelect->panel != TrackSelectPanel::None) return;
    TrackSelectScreen& s = *trackSelect;
    auto panel = s.child("unlockPanel");
    if (!panel) return;
    playInterfaceCue("ClickSound");
    if (auto dimmer = s.child("dimmer")) {
        dimmer->setAlpha(0.5);
        dimmer->setVisible(true);
    }
    panel->setVisible(true);
    panel->setTakesInput(true);
    panel->setChildrenTakeInput(true);
    const TrackRow& row = trackRow(track.currentTrack);
    platform::setChildText(*panel, "trackNo_txt", "track " + std::string(row.tN));
    platform::setChildText(*panel, "yourMoney_txt", "$ " + moneyText(progress.moneyTotal));
    platform::setChildText(*panel, "unlockPrice_txt", "$ " + moneyText(row.unlockPrice));

    using platform::EventType;
    s.unlockHandlers.add(panel->childByName("yes_btn"), EventType::PointerDown, [this](platform::Event&) { confirmUnlock(); });
    for (std::string_view name : {"no_btn", "close_btn"})
        s.unlockHandlers.add(panel->childByName(name), EventType::PointerDown, [this](platform::Event&) { closeUnlockPanel(); });
    for (std::string_view name : {"yes_btn", "no_btn", "close_btn"})
        if (auto button = panel->childByName(name)) button->setHandCursor(true);
    offerFocus(panel, {"yes_btn", "no_btn", "close_btn"}, [this] { closeUnlockPanel(); });
    s.panel = TrackSelectPanel::Unlock;
    // This also forgets the tapped track, so after closing, a touch player's first tap shows
    // information again instead of pressing.
    setTrackSelectLive(s, false);
}

void Game::confirmUnlock() {
    if (!trackSelect || trackSelect->panel != TrackSelectPanel::Unlock) return;
    // Tracks count from 1 and the array from 0: track 4 is unlockedTracks[3].
    const auto t = static_cast<std::size_t>(track.currentTrack - 1);
    const int price = wholeNumber(trackRow(track.currentTrack).unlockPrice);
    if (progress.unlockedTracks[t] || !canAfford(progress.moneyTotal, price)) {
        // Bought already, or the money no longer covers the price: nothing is taken.
        playInterfaceCue("DenySound");
        closeUnlockPanel();
        return;
    }
    playInterfaceCue("ConfirmSound");
    progress.unlockedTracks[t] = true;
    progress.moneyTotal = addMoney(progress.moneyTotal, -price);
    showMoneyBox();
    // Saved only after both the lock and the money have changed, so the save never holds one
    // without the other.
    saveCareer();
    showLocks();
    closeUnlockPanel();
}

void Game::closeUnlockPanel() {
    if (!trackSelect || trackSelect->panel != TrackSelectPanel::Unlock) return;
    TrackSelectScreen& s = *trackSelect;
    if (auto dimmer = s.child("dimmer")) {
        dimmer->setAlpha(1);
        dimmer->setVisible(false);
    }
    if (auto panel = s.child("unlockPanel")) {
        panel->setVisible(false);
        panel->setTakesInput(false);
        panel->setChildrenTakeInput(false);
    }
    // Each opening adds the handlers anew; left in place, they would pile up and one press would
    // run them several times.
    s.unlockHandlers.clear();
    // onTrackPress and the panels' open methods refuse to act until this is None again.
    s.panel = TrackSelectPanel::None;
    setTrackSelectLive(s, true);
    letNoPressThrough();
}

}  // namespace game
