#pragma once

#include <memory>
#include <string>

#include "platform/display/clip.h"
#include "platform/display/listener_group.h"

namespace game {

// Which panel of the selection screen is open ("" for none).
enum class TrackSelectPanel { None, Unlock, Bet, Rivals, Upgrades, TimeTrial };

// The track-selection screen while it is up: its clip, the handlers of the screen and of each
// panel (each group taken off as a whole), and what the touch screen has shown. Made by
// buildTrackSelect, dropped when the screen goes; nothing survives to the next visit.
struct TrackSelectScreen {
    std::shared_ptr<platform::Clip> clip;

    platform::ListenerGroup screenHandlers;  // track buttons and side buttons (wireTrackSelect)
    platform::ListenerGroup unlockHandlers;  // yes, no, close
    platform::ListenerGroup betHandlers;     // accept, double, pass or proceed, back
    platform::ListenerGroup rivalsHandlers;  // the press that closes the list
    platform::ListenerGroup upgradeHandlers; // the four upgrades, back, promo
    platform::ListenerGroup trialHandlers;   // the time-trial panel's ride, download, upload, back
    std::string trialMessage;                // the time-trial panel's line: what a download or upload came to

    bool wired = false;  // the entry has ended and the screen takes input
    TrackSelectPanel panel = TrackSelectPanel::None;
    // Touch screens have no hover: the slot whose information the first tap showed, so that a
    // second tap on the same button presses it. 0 when none. Set through showTouchChoice and
    // clearTouchChoice, which keep the bottom bar's words in step.
    int touchShownSlot = 0;

    // The first tap on `slot` has shown its information: the bottom bar's hint says what a second
    // tap does (`hint` a frame label of its words: "race", "buy" or "locked").
    void showTouchChoice(int slot, std::string_view hint);
    // No track chosen by a tap: the bottom bar asks for one again.
    void clearTouchChoice();
    // The frame label of the bottom bar's words ("choose" while no track is chosen by a tap).
    std::string footerHint() const;

    // The named child of the screen, or null when the art lacks it.
    std::shared_ptr<platform::DisplayObject> child(std::string_view name) const { return clip->childByName(name); }
    // The named child of one of the screen's children ("betPanel", "accept_btn").
    std::shared_ptr<platform::DisplayObject> child(std::string_view parent, std::string_view name) const {
        const auto p = clip->childByName(parent);
        return p ? p->childByName(name) : nullptr;
    }
};

// Shows a piece of the screen taking the pointer, or hides it taking none (null: art without it).
inline void showTakingInput(const std::shared_ptr<platform::DisplayObject>& o, bool shown) {
    if (!o) return;
    o->setVisible(shown);
    o->setTakesInput(shown);
    o->setChildrenTakeInput(shown);
}

// Puts the screen's track and side buttons in or out of reach of the pointer. The panels turn them
// off while they stand over the screen, so nothing behind a panel reacts, and back on as they close.
void setTrackSelectLive(TrackSelectScreen& screen, bool live);

// The panel's name as the state dump shows it ("", "unlock", "bet", "rivals", "upgrades", "timeTrial").
inline const char* panelName(TrackSelectPanel panel) {
    switch (panel) {
        case TrackSelectPanel::Unlock: return "unlock";
        case TrackSelectPanel::Bet: return "bet";
        case TrackSelectPanel::Rivals: return "rivals";
        case TrackSelectPanel::Upgrades: return "upgrades";
        case TrackSelectPanel::TimeTrial: return "timeTrial";
        case TrackSelectPanel::None: break;
    }
    return "";
}

}  // namespace game
