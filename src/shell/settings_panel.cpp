// The settings panel of the main menu: detail, weather, quality, camera tilt, both volumes and the
// controls panel, outside a race, and the picture's shape. The rows and sliders are the pause
// panel's, worked by the same operations; their changes are kept at once, the volumes when the
// panel closes.

#include "shell/game.h"

namespace game {

namespace {

constexpr double kPanelX = 135, kPanelY = 30;
// The touch layout's place: its rows are taller and its buttons wider, for a thumb.
constexpr double kTouchPanelX = 8, kTouchPanelY = 40;

}  // namespace

void Game::openSettingsPanel() {
    if (settingsPanel.clip || !mainMenu.clip) return;
    SettingsPanelState& p = settingsPanel;
    const bool touchLayout = controls.touch.seen();
    p.clip = touchLayout ? runtime_.clips().create("SettingsPanelTouch") : runtime_.clips().create("SettingsPanel");
    if (touchLayout) p.clip->setPosition(kTouchPanelX, kTouchPanelY);
    else p.clip->setPosition(kPanelX, kPanelY);
    root->addChild(p.clip);
    p.levelsAtOpen = {volumes.globalSoundLevel, volumes.globalMusicLevel};
    // The controls panel opens over it, as over the pause panel.
    wireOptions(p.clip, p.handlers, [this] { openControlsPanel({}); });
    if (const auto done = p.clip->childByName("done_btn")) {
        done->setHandCursor(true);
        p.handlers.add(done, platform::EventType::PointerDown, [this](platform::Event& e) {
            e.stopPropagation();
            closeSettingsPanel();
        });
    }
    FocusLayer layer;
    layer.owner = p.clip;
    layer.order = {"done_btn"};
    addOptionsFocus(layer);
    layer.back = [this] { closeSettingsPanel(); };
    focus.push(std::move(layer));
    showOptions();
}

void Game::closeSettingsPanel() {
    SettingsPanelState& p = settingsPanel;
    if (!p.clip) return;
    endSliderDrag();
    p.handlers.clear();
    p.clip->removeFromParent();
    p.clip.reset();
    playEffect("WhooshSound");
    letNoPressThrough();
    // The options were kept as they changed; the volumes are kept now.
    if (p.levelsAtOpen != std::pair{volumes.globalSoundLevel, volumes.globalMusicLevel}) saveCareer();
    enableMainMenu();
}

}  // namespace game
