// The controls panel, from the main menu or the pause panel: each race key's caps, a press on a
// cap waits for the next key and binds it unless another role has it; defaults restore the
// classic keys. Every change is saved at once.

#include <algorithm>
#include <cctype>

#include "shell/game.h"

namespace game {

namespace {

constexpr double kPanelX = 100;
constexpr double kPanelY = 36;
// The touch layout's place: two columns of taller rows with bigger caps, for a thumb.
constexpr double kTouchPanelX = 10, kTouchPanelY = 8;
const char* const kIdleMessage = "Choose a key to change it";

// The same name finds the cap's clip and stands in the focus order, so slot 3 is "key3_btn" in
// both places.
std::string capName(std::size_t slot) { return "key" + std::to_string(slot) + "_btn"; }

// The cast to unsigned char matters: toupper is undefined for a negative char.
std::string upper(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace

// A call while the panel is already up does nothing, and its afterClose is dropped. The layout is
// picked once, here: a first touch made later does not swap the clip until the next opening.
void Game::openControlsPanel(std::function<void()> afterClose) {
    if (controlsPanel.clip) return;
    ControlsPanelState& p = controlsPanel;
    const bool touchLayout = controls.touch.seen();
    p.clip = touchLayout ? runtime_.clips().create("ControlsPanelTouch") : runtime_.clips().create("ControlsPanel");
    if (touchLayout) p.clip->setPosition(kTouchPanelX, kTouchPanelY);
    else p.clip->setPosition(kPanelX, kPanelY);
    root->addChild(p.clip);
    p.afterClose = std::move(afterClose);
    p.waitingSlot = -1;
    p.message = kIdleMessage;
    FocusLayer layer;
    layer.owner = p.clip;
    for (std::size_t slot = 0; slot < KeyBindings::kSlotCount; ++slot) {
        const auto cap = p.clip->childByName(capName(slot));
        // A slot without a cap in this layout gets neither a handler nor a place in the focus
        // order.
        if (!cap) continue;
        cap->setHandCursor(true);
        // The waiting mark must not take the press meant for the cap it belongs to.
        if (const auto waiting = cap->childByName("waiting")) waiting->setTakesInput(false);
        p.handlers.add(cap, platform::EventType::PointerDown, [this, slot](platform::Event&) { chooseBindingSlot(slot); });
        layer.order.push_back(capName(slot));
    }
    for (const char* name : {"reset_btn", "close_btn"})
        if (const auto button = p.clip->childByName(name)) button->setHandCursor(true);
    p.handlers.add(p.clip->childByName("reset_btn"), platform::EventType::PointerDown, [this](platform::Event&) {
        controls.keyBindings.resetToDefaults();
        controlsPanel.waitingSlot = -1;
        controlsPanel.message = "Default keys restored";
        saveSettings();
        showControlsPanel();
    });
    p.handlers.add(p.clip->childByName("close_btn"), platform::EventType::PointerDown, [this](platform::Event&) { closeControlsPanel(); });
    layer.order.push_back("reset_btn");
    layer.order.push_back("close_btn");
    layer.back = [this] {
        if (controlsPanel.waitingSlot >= 0) return;  // escape while waiting is the capture's
        closeControlsPanel();
    };
    // The focus asks this before it acts on arrows, enter or space, so while a slot waits those
    // keys can be offered as bindings instead of moving the focus.
    layer.capture = [this](int keyCode, bool down) { return onControlsPanelKey(keyCode, down); };
    // The layer is moved away here, so its order and callbacks have to be complete by now.
    focus.push(std::move(layer));
    showControlsPanel();
}

// Choosing another cap while one waits just moves the wait. When enter pressed the cap through the
// focus ring, the ring has already claimed that key's release, so it does not come here.
void Game::chooseBindingSlot(std::size_t slot) {
    if (!controlsPanel.clip || slot >= KeyBindings::kSlotCount) return;
    controlsPanel.waitingSlot = static_cast<int>(slot);
    controlsPanel.message = "Press a key to " + std::string(raceRoleName(KeyBindings::roleOfSlot(slot))) + "  (Esc: keep it)";
    showControlsPanel();
}

// Returns true when the panel takes the key. A release is taken only if its press was: with a slot
// waiting, pressing 65 stores 65, and its release erases it and returns true even though the wait
// may be over. With no slot waiting, a press returns false and the focus handles it.
bool Game::onControlsPanelKey(int keyCode, bool down) {
    ControlsPanelState& p = controlsPanel;
    if (!down) return p.capturedDown.erase(keyCode) > 0;
    if (p.waitingSlot < 0) return false;
    // Stored before the outcome is known, since cancelled, refused and accepted keys all need
    // their release taken.
    p.capturedDown.insert(keyCode);
    const auto slot = static_cast<std::size_t>(p.waitingSlot);
    const std::string role = upper(raceRoleName(KeyBindings::roleOfSlot(slot)));
    // Escape is handled before assign, so it can't be bound from this panel.
    if (keyCode == 27) {
        p.waitingSlot = -1;
        p.message = role + " unchanged";
        showControlsPanel();
        return true;
    }
    // An empty result means the key was bound; otherwise it is the reason shown to the player, and
    // nothing is saved.
    const std::string refusal = controls.keyBindings.assign(slot, keyCode);
    if (refusal.empty()) {
        p.waitingSlot = -1;
        p.message = role + ": " + keyName(keyCode);
        playInterfaceCue("ConfirmSound");
        saveSettings();
    } else {
        // Refused: the slot keeps waiting for another key.
        p.message = refusal + ": try another";
        playInterfaceCue("DenySound");
    }
    showControlsPanel();
    return true;
}

// Redraws every cap from the bindings rather than just the changed one, because a reset can change
// them all.
void Game::showControlsPanel() {
    ControlsPanelState& p = controlsPanel;
    if (!p.clip) return;
    const auto& codes = controls.keyBindings.codes();
    for (std::size_t slot = 0; slot < codes.size(); ++slot) {
        const auto cap = p.clip->childByName(capName(slot));
        if (!cap) continue;
        if (auto text = cap->child<platform::TextField>("key_txt")) text->setText(keyName(codes[slot]));
        if (const auto waiting = cap->childByName("waiting")) waiting->setVisible(p.waitingSlot == static_cast<int>(slot));
    }
    if (auto text = p.clip->child<platform::TextField>("message_txt")) text->setText(p.message);
}

// The focus layer needs no removal here: it holds the clip weakly, and the ring drops layers whose
// owner has left the stage.
void Game::closeControlsPanel() {
    ControlsPanelState& p = controlsPanel;
    if (!p.clip) return;
    p.handlers.clear();
    p.clip->removeFromParent();
    p.clip.reset();
    p.waitingSlot = -1;
    p.capturedDown.clear();
    playEffect("WhooshSound");
    letNoPressThrough();
    // Runs last, with the clip already released, so a callback that opens the panel again gets
    // past the check for an open one.
    if (auto after = std::move(p.afterClose)) after();
}

}  // namespace game
