// The main menu: play, instructions, credits, the more-games and sponsor elements, and the one
// volume control that sets the effects and the music together.

#include <algorithm>
#include <cmath>

#include "shell/game.h"
#include "shell/sound_bank.h"

namespace game {

namespace {

// Knob x in the slider background's coordinates: 10 is silence, 50 full volume.
constexpr double kKnobSilent = 10;
constexpr double kKnobFull = 50;

double knobX(double level) { return level * (kKnobFull - kKnobSilent) + kKnobSilent; }

}  // namespace

void Game::showMainMenu() {
    if (currentScreen != Screen::ChooseTrack) startMusic(kMenuMusic);
    platform::Stage& stage = runtime_.stage();
    stage.setFocus(&stage);
    currentScreen = Screen::MainMenu;
    mainMenu.clip = runtime_.clips().create("MainMenuScreen");
    platform::Clip& menu = *mainMenu.clip;
    root->addChild(mainMenu.clip);

    // moreGames_btn is served by the menu's own press handler; moreGames2_btn and sponsor_btn by
    // theirs, put on with the menu's handlers.
    offerButton(menu.childByName("moreGames_btn"), hasMoreGames());
    offerButton(menu.childByName("quit_btn"), config.canQuit);
    for (const char* name : {"play_btn", "instructions_btn", "credits_btn", "controls_btn", "records_btn", "moreGames_btn",
                             "fullScreen_btn", "settings_btn", "quit_btn"})
        if (const auto button = menu.childByName(name)) button->setHandCursor(true);
    if (const auto volume = menu.childByName("volume_mc")) {
        volume->setHandCursor(true);
        volume->setChildrenTakeInput(false);  // over and out belong to the control as a whole
        if (const auto bg = volume->childByName("bg")) {
            bg->setAlpha(0);
        }
        if (const auto speaker = volume->childByName("speaker_mc")) speaker->setTakesInput(false);
    }
    FocusLayer layer;
    layer.owner = mainMenu.clip;
    layer.order = {"play_btn", "instructions_btn", "credits_btn", "moreGames_btn", "sponsor_btn", "moreGames2_btn",
                   "volume_mc", "settings_btn", "quit_btn", "records_btn", "controls_btn", "fullScreen_btn"};
    layer.sliders["volume_mc"] = [this](int step) { stepMenuVolume(step); };
    // Escape asks whether to quit, where the game can end itself.
    if (config.canQuit) layer.back = [this] { askMenuQuit(); };
    focus.push(std::move(layer));
    enableMainMenu();
}

void Game::enableMainMenu() {
    if (!mainMenu.clip) return;
    platform::Clip& menu = *mainMenu.clip;
    MainMenuScreen& m = mainMenu;
    m.disable();
    offerOutsidePages(menu, m.handlers, "moreGames2_btn");
    m.handlers.add(menu.childByName("fullScreen_btn"), platform::EventType::PointerDown, [this](platform::Event& e) {
        e.stopPropagation();  // the full-screen toggle is not a menu press
        toggleFullScreen();
    });
    const auto volume = menu.childByName("volume_mc");
    m.handlers.add(volume, platform::EventType::PointerOver, [this](platform::Event&) { onVolumeOver(); });
    m.handlers.add(volume, platform::EventType::PointerOut, [this](platform::Event&) { onVolumeOut(); });
    m.handlers.add(volume, platform::EventType::PointerDown, [this](platform::Event&) { onVolumePress(); });
    m.menuPress.add(mainMenu.clip, platform::EventType::PointerDown, [this](platform::Event& e) { onMainMenuPress(e.stage); });
    showMenuVolume();  // a panel may have changed the levels
    platform::Stage& stage = runtime_.stage();
    stage.setFocus(&stage);
}

void Game::showMenuVolume() {
    if (!mainMenu.clip) return;
    if (const auto knob = mainMenu.clip->findByPath("volume_mc/bg/volumeBar")) knob->setX(knobX(volumes.globalMusicLevel));
    // The speaker shows a cross while nothing can be heard.
    const bool silent = volumes.globalSoundLevel <= 0 && volumes.globalMusicLevel <= 0;
    if (const auto speaker = mainMenu.clip->findByPath("volume_mc/speaker_mc"))
        if (auto* clip = dynamic_cast<platform::Clip*>(speaker.get())) clip->gotoAndStop(silent ? "off" : "on");
}

void Game::askMenuQuit() {
    if (!mainMenu.clip || mainMenu.menuPress.empty()) return;  // covered or leaving
    mainMenu.disable();
    askToQuit("QUIT THE GAME?", "Your career is saved.", [this] { enableMainMenu(); });
}

void Game::onMainMenuPress(platform::Point p) {
    playInterfaceCue("ClickSound");
    if (!mainMenu.clip) return;
    platform::Clip& menu = *mainMenu.clip;
    // The buttons' bounding boxes in this order; the first hit wins.
    const auto hit = [&](const char* name) {
        const auto button = menu.childByName(name);
        return button && button->visible() && button->hitTestPoint(p.x, p.y);
    };
    if (hit("play_btn")) {
        currentScreen = Screen::ChooseTrack;
        mainMenu.disable();
        goMenuToTrackSelect();
    } else if (hit("instructions_btn")) {
        currentScreen = Screen::Instructions;
        mainMenu.disable();
        openInstructions();
    } else if (hit("credits_btn")) {
        currentScreen = Screen::Credits;
        mainMenu.disable();
        openCredits();
    } else if (hit("controls_btn")) {
        mainMenu.disable();
        openControlsPanel([this] { enableMainMenu(); });
    } else if (hit("records_btn")) {
        mainMenu.disable();
        openRecordsPanel([this] { enableMainMenu(); });
    } else if (hit("settings_btn")) {
        mainMenu.disable();
        openSettingsPanel();
    } else if (hit("quit_btn")) {
        // No race is on here: the career is saved, the game ends at once.
        mainMenu.disable();
        quitGame();
    } else if (hit("moreGames_btn")) {
        openMoreGames();
        currentScreen = Screen::MainMenu;
    }
}

void Game::onVolumeOver() {
    if (!mainMenu.clip) return;
    if (const auto bg = mainMenu.clip->findByPath("volume_mc/bg")) bg->setAlpha(1);
}

void Game::onVolumeOut() {
    if (!mainMenu.clip) return;
    if (const auto bg = mainMenu.clip->findByPath("volume_mc/bg")) bg->setAlpha(0);
}

void Game::onVolumePress() {
    if (!mainMenu.clip) return;
    // The menu's press handler goes before this press bubbles up to it: no click, nothing opens.
    mainMenu.menuPress.clear();
    mainMenu.volumeDrag.clear();
    levelsAtPress_ = {volumes.globalSoundLevel, volumes.globalMusicLevel};
    mainMenu.volumeDrag.add(runtime_.stagePtr(), platform::EventType::PointerUp, [this](platform::Event&) { onVolumeRelease(); });
    // Moves anywhere count while the button is down: a flick past an end reaches that end.
    mainMenu.volumeDrag.add(runtime_.stagePtr(), platform::EventType::PointerMove,
                            [this](platform::Event& e) { onVolumeDrag(e.stage); });
}

void Game::onVolumeDrag(platform::Point stagePoint) {
    if (!mainMenu.clip) return;
    const auto bg = mainMenu.clip->findByPath("volume_mc/bg");
    if (!bg) return;
    // Past an end the knob stands at that end.
    const double x = std::clamp(bg->globalToLocal(stagePoint).x, kKnobSilent, kKnobFull);
    volumes.globalSoundLevel = (x - kKnobSilent) / (kKnobFull - kKnobSilent);
    volumes.globalMusicLevel = volumes.globalSoundLevel;
    effectsVolume.level = volumes.globalSoundLevel;
    musicVolume.level = volumes.globalMusicLevel;
    if (musicChannel) musicChannel->setVolume(volumes.globalMusicLevel);
    showMenuVolume();
}

void Game::stepMenuVolume(int step) {
    if (!mainMenu.clip || mainMenu.menuPress.empty()) return;  // the menu is covered or leaving
    const double level = std::clamp(std::round(volumes.globalMusicLevel * 10 + step) / 10, 0.0, 1.0);
    volumes.globalSoundLevel = volumes.globalMusicLevel = level;
    effectsVolume.level = musicVolume.level = level;
    if (musicChannel) musicChannel->setVolume(level);
    showMenuVolume();
    saveCareer();
}

void Game::onVolumeRelease() {
    mainMenu.volumeDrag.clear();
    // The levels are kept at once: a player who sets the volume and quits finds it so next time.
    if (volumes.globalSoundLevel != levelsAtPress_.first || volumes.globalMusicLevel != levelsAtPress_.second) saveCareer();
    if (mainMenu.clip)
        mainMenu.menuPress.add(mainMenu.clip, platform::EventType::PointerDown, [this](platform::Event& e) { onMainMenuPress(e.stage); });
}

}  // namespace game
