// Pausing a race: the loop, the race clock and the race's running timers stop and the engine falls
// silent under the pause panel, whose options and volume sliders take effect at once. Resuming
// restarts exactly what pausing stopped; exiting abandons the race.

#include <algorithm>
#include <array>
#include <cmath>

#include "career/money.h"
#include "shell/game.h"

namespace game {

namespace {

struct OptionButton {
    const char* name;
    int row;    // 1 quality, 2 detail, 3 weather, 4 camera tilt, 5 picture (the settings panel's only), 6 motion (the pause panel's only), 7 vibration
    int level;  // 1..4
};

constexpr std::array<OptionButton, 19> kOptionButtons = {{
    {"option1_low", 1, 1}, {"option1_high", 1, 2},
    {"option2_veryLow", 2, 1}, {"option2_low", 2, 2}, {"option2_medium", 2, 3}, {"option2_high", 2, 4},
    {"option3_none", 3, 1}, {"option3_low", 3, 2}, {"option3_medium", 3, 3}, {"option3_high", 3, 4},
    {"option4_full", 4, 1}, {"option4_half", 4, 2}, {"option4_off", 4, 3},
    {"option5_keep", 5, 1}, {"option5_stretch", 5, 2},
    {"option6_smooth", 6, 1}, {"option6_classic", 6, 2},
    {"option7_on", 7, 1}, {"option7_off", 7, 2},
}};

constexpr std::size_t kRows = 7;
constexpr std::array<std::size_t, kRows> kLevelsPerRow = {2, 4, 4, 3, 2, 2, 2};
constexpr std::array<std::array<const char*, 4>, kRows> kLevelWords = {{
    {"off", "on", "", ""},
    {"very low", "low", "medium", "high"},
    {"none", "low", "medium", "high"},
    {"full", "half", "off", ""},
    {"keep shape", "stretch", "", ""},
    {"smooth", "classic", "", ""},  // shown as the motion in force (MotionSetting::text)
    {"on", "off", "", ""},
}};

// The camera tilt row: level 1 full (factor 1), 2 half (0.5), 3 off (0).
int tiltLevel(double tilt) { return tilt >= 0.75 ? 1 : tilt >= 0.25 ? 2 : 3; }
double tiltForLevel(int level) { return level == 1 ? 1 : level == 2 ? 0.5 : 0; }

// Knob x in the slider's coordinates for a level 0..1.
double knobX(double level) { return level * 40 + 13; }

}  // namespace

void Game::pauseRace() {
    if (pausePanel) return;
    raceClock.stop();
        frameSteps_.off(FrameSteps::Race);
    if (engineChannel) engineChannel->stop();

    const auto hold = [](platform::Timer& timer, bool& wasRunning) {
        wasRunning = timer.running();
        if (wasRunning) timer.stop();
    };
    hold(topSpeedTimer, pausePanel.topSpeedTimerWasRunning);
    hold(offRoadTimer, pausePanel.offRoadTimerWasRunning);
    hold(nitroTimer, pausePanel.nitroTimerWasRunning);

    // On a touch screen the rows are taller and the buttons wider, for a thumb.
    const bool touchLayout = controls.touch.seen();
    pausePanel.clip = touchLayout ? runtime_.clips().create("PausePanelTouch") : runtime_.clips().create("PausePanel");
    if (touchLayout) pausePanel.clip->setPosition(8, 14);
    else pausePanel.clip->setPosition(135, 29);
    root->addChild(pausePanel.clip);
    // The controls panel over the pause panel: the race keys wait until it closes.
    wireOptions(pausePanel.clip, pausePanel.handlers, [this] {
        removeRaceKeys();
        openControlsPanel([this] {
            if (pausePanel && race.racePhase == RacePhase::Race) addRaceKeys();
        });
    });
    if (auto exit = pausePanel.clip->childByName("exit_btn")) {
        exit->setHandCursor(true);
        pausePanel.handlers.add(exit, platform::EventType::PointerDown, [this](platform::Event&) { exitRace(); });
    }
    if (auto resume = pausePanel.clip->childByName("resume_btn")) {
        resume->setHandCursor(true);
        pausePanel.handlers.add(resume, platform::EventType::PointerDown, [this](platform::Event&) { resumeRace(); });
    }
    if (auto restart = pausePanel.clip->childByName("restart_btn")) {
        restart->setHandCursor(true);
        pausePanel.handlers.add(restart, platform::EventType::PointerDown, [this](platform::Event&) { restartRace(); });
    }
    FocusLayer layer;
    layer.owner = pausePanel.clip;
    layer.order = {"resume_btn", "exit_btn", "restart_btn"};
    addOptionsFocus(layer);
    layer.back = [this] { resumeRace(); };
    focus.push(std::move(layer));
    showOptions();
}

void Game::wireOptions(const std::shared_ptr<platform::Clip>& panel, platform::ListenerGroup& group,
                       std::function<void()> openControls) {
    for (const OptionButton& option : kOptionButtons) {
        auto button = panel->childByName(option.name);
        if (!button) continue;
        button->setHandCursor(true);
        group.add(button, platform::EventType::PointerDown, [this, option](platform::Event&) { onOptionPress(option.name); });
    }
    const struct {
        const char* name;
        bool music;
    } sliders[] = {{"soundSlider_mc", false}, {"musicSlider_mc", true}};
    for (const auto& s : sliders) {
        auto slider = panel->childByName(s.name);
        if (!slider) continue;
        slider->setHandCursor(true);
        if (auto knob = slider->childByName("volumeBar"))
            knob->setX(knobX(s.music ? volumes.globalMusicLevel : volumes.globalSoundLevel));
        group.add(slider, platform::EventType::PointerDown, [this, music = s.music](platform::Event&) { onSliderPress(music); });
    }
    // The ghost toggle (the pause panel's): the ghosts show or hide at once, in this race and the next.
    if (auto ghostButton = panel->childByName("ghost_btn")) {
        ghostButton->setHandCursor(true);
        ghostButton->setChildrenTakeInput(false);
        group.add(ghostButton, platform::EventType::PointerDown, [this](platform::Event&) { onOptionPress("ghost_btn"); });
    }
    if (auto controlsButton = panel->childByName("controls_btn")) {
        controlsButton->setHandCursor(true);
        group.add(controlsButton, platform::EventType::PointerDown,
                  [openControls = std::move(openControls)](platform::Event&) { openControls(); });
    }
}

void Game::addOptionsFocus(FocusLayer& layer) {
    layer.order.push_back("controls_btn");
    layer.order.push_back("ghost_btn");
    for (const OptionButton& option : kOptionButtons) layer.order.push_back(option.name);
    layer.order.push_back("soundSlider_mc");
    layer.order.push_back("musicSlider_mc");
    layer.sliders["soundSlider_mc"] = [this](int step) { stepPauseVolume(false, step); };
    layer.sliders["musicSlider_mc"] = [this](int step) { stepPauseVolume(true, step); };
}

std::shared_ptr<platform::Clip> Game::optionsPanel() const { return pausePanel ? pausePanel.clip : settingsPanel.clip; }

PausePanel::SliderDrag& Game::sliderDrag() { return pausePanel ? pausePanel.sliderDrag : settingsPanel.sliderDrag; }

void Game::closePausePanel() {
    if (!pausePanel) return;
    closeControlsPanel();
    endSliderDrag();
    // The panel goes with its handlers; which timers pausing stopped stays for resuming.
    pausePanel.handlers.clear();
    pausePanel.clip->removeFromParent();
    pausePanel.clip.reset();
    letNoPressThrough();
    platform::Stage& stage = runtime_.stage();
    stage.setFocus(&stage);
}

void Game::resumeRace() {
    if (!pausePanel) return;
    closePausePanel();
    if (!rider.offRoad) {
        const std::string& state = rider.engineSoundState;
        switchEngineLoop(state == "accelerate" ? "EngineAccelSound"
                         : state == "stable_0" ? "EngineIdleSound"
                                               : "EngineDecelSound");
    }
    // Each restarted timer begins a full new period.
    if (pausePanel.topSpeedTimerWasRunning) topSpeedTimer.start();
    if (pausePanel.offRoadTimerWasRunning) offRoadTimer.start();
    if (pausePanel.nitroTimerWasRunning) nitroTimer.start();
    raceClock.start();
    frameSteps_.on(FrameSteps::Race);
}

void Game::exitRace() {
    if (!leavePausedRace()) return;
    // Leaving a paused race pays nothing, records nothing and saves nothing.
    goPauseExitToTrackSelect();
}

void Game::restartRace() {
    if (!leavePausedRace()) return;
    // The same track from the grid; a bet placed on this race is lost, as at a finish behind the
    // rival, and the new race runs without one.
    if (!bet.betRival.empty()) {
        progress.moneyTotal = addMoney(progress.moneyTotal, -std::int64_t{bet.betAmount});
        bet.betAmount = 0;
        bet.betRival.clear();
        bet.betWon = false;
        saveCareer();
    }
    changeScreen(
        [this] {
            teardownRace();
            loadTrackData();
            setupRace();
        },
        {});
    closePausePanel();
}

bool Game::leavePausedRace() {
    // Not while the change into the race still runs: no second change can start.
    if (!pausePanel || race.racePhase == RacePhase::PauseExit || screenChange.running()) return false;
    race.racePhase = RacePhase::PauseExit;
    if (musicChannel) musicChannel->stop();
    if (engineChannel) engineChannel->stop();
    if (pausePanel.topSpeedTimerWasRunning) {
        topSpeedTimer.stop();
        clearHudMessage();
    }
    if (pausePanel.offRoadTimerWasRunning) {
        offRoadTimer.stop();
        race.resetOffered = false;
        clearHudMessage();
    }
    if (pausePanel.nitroTimerWasRunning) {
        nitroTimer.stop();
        rider.nitroActive = false;
        rider.topSpeed = rider.baseTopSpeed;
        clearHudMessage();
    }
    pausePanel.topSpeedTimerWasRunning = pausePanel.offRoadTimerWasRunning = pausePanel.nitroTimerWasRunning = false;
    removeRaceKeys();
    return true;
}

void Game::onOptionPress(std::string_view buttonName) {
    bool changed = false;
    if (buttonName == "ghost_btn") {
        ghostOption = !ghostOption;
        changed = true;
    }
    for (const OptionButton& option : kOptionButtons) {
        if (buttonName != option.name) continue;
        changed = true;
        if (option.row == 1) {
            // "on" draws with smooth filtering, "off" with nearest, from now on and in every
            // later race (the change into a race applies the option).
            qualityOption = option.level;
            if (scene.built()) runtime_.stage().setQuality(raceRenderQuality());
        }
        if (option.row == 2) race.detailLevel = option.level;
        if (option.row == 3) {
            weatherLevel = option.level;
            rebuildRain();
        }
        if (option.row == 4) {
            controls.cameraTilt = tiltForLevel(option.level);
            if (scene.built()) showBank();
        }
        if (option.row == 6) motion.smoothChosen = option.level == 1;
        if (option.row == 7) controls.vibration = option.level == 1;
        if (option.row == 5) {
            pictureOption = option.level;
            applyPictureOption();
        }
    }
    showOptions();
    if (changed) saveSettings();
}

void Game::applyPictureOption() {
    runtime_.stage().setFit(pictureOption == 2 ? platform::StageFit::Stretch : platform::StageFit::KeepShape);
}

platform::RenderQuality Game::raceRenderQuality() const {
    return qualityOption == 2 ? platform::RenderQuality::High : platform::RenderQuality::Low;
}

void Game::showOptions() {
    const auto panel = optionsPanel();
    if (!panel) return;
    if (const auto ghostButton = panel->childByName("ghost_btn"))
        platform::setChildText(*ghostButton, "state_txt", ghostOption ? "on" : "off");
    const int levels[kRows] = {qualityOption, race.detailLevel, weatherLevel, tiltLevel(controls.cameraTilt), pictureOption,
                               motion.smoothChosen ? 1 : 2, controls.vibration ? 1 : 2};
    for (int row = 1; row <= static_cast<int>(kRows); ++row) {
        const int level = levels[row - 1];
        const std::size_t words = kLevelsPerRow[static_cast<std::size_t>(row - 1)];
        if (level < 1 || static_cast<std::size_t>(level) > words) continue;  // out of range: as it was
        for (const OptionButton& option : kOptionButtons)
            if (option.row == row)
                if (auto button = panel->childByName(option.name)) button->setAlpha(option.level == level ? 1 : 0);
        const std::string field = "option" + std::to_string(row) + "_txt";
        if (auto text = panel->child<platform::TextField>(field))
            text->setText(kLevelWords[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(level - 1)]);
    }
    // The motion in force, which says so when the machine is too slow for the smooth chosen.
    if (auto text = panel->child<platform::TextField>("option6_txt")) text->setText(std::string(motion.text()));
}

void Game::setMotionTooSlow(bool tooSlow) {
    if (motion.tooSlow == tooSlow) return;
    motion.tooSlow = tooSlow;
    showOptions();
}

void Game::onSliderPress(bool music) {
    const auto panel = optionsPanel();
    if (!panel) return;
    endSliderDrag();
    const auto slider = panel->childByName(music ? "musicSlider_mc" : "soundSlider_mc");
    if (!slider) return;
    const bool inRace = panel == pausePanel.clip;
    if (inRace) removeRaceKeys();  // keys neither resume nor exit during a drag
    PausePanel::SliderDrag& drag = sliderDrag();
    drag.active = true;
    drag.music = music;
    levelsAtPress_ = {volumes.globalSoundLevel, volumes.globalMusicLevel};
    drag.handlers.add(runtime_.stagePtr(), platform::EventType::PointerUp, [this, inRace](platform::Event&) {
        endSliderDrag();
        if (inRace) addRaceKeys();
    });
    drag.slider = slider;
    // Moves anywhere count while the button is down: a flick past an end reaches that end.
    drag.handlers.add(runtime_.stagePtr(), platform::EventType::PointerMove, [this, music](platform::Event& e) {
        onSliderDrag(music, e.stage);
    });
}

void Game::stepPauseVolume(bool music, int step) {
    const auto panel = optionsPanel();
    if (!panel) return;
    const auto slider = panel->childByName(music ? "musicSlider_mc" : "soundSlider_mc");
    if (!slider) return;
    // Through the drag's own rule, at the knob's place one tenth further on.
    const double level = music ? volumes.globalMusicLevel : volumes.globalSoundLevel;
    const double x = std::clamp(knobX(std::round(level * 10 + step) / 10), 13.0, music ? 50.0 : 53.0);
    sliderDrag().slider = slider;
    onSliderDrag(music, slider->localToGlobal({x, 0}));
    sliderDrag().slider.reset();
    saveCareer();
}

void Game::onSliderDrag(bool music, platform::Point stagePoint) {
    const auto slider = sliderDrag().slider.lock();
    if (!slider) return;
    // Past an end the knob stands at that end.
    const double x = std::clamp(slider->globalToLocal(stagePoint).x, 13.0, music ? 50.0 : 70.0);
    if (auto knob = slider->childByName("volumeBar")) knob->setX(x);
    double level = (x - 13) / 40;
    if (music) {
        volumes.globalMusicLevel = level;
        musicVolume.level = level;
        if (musicChannel) musicChannel->setVolume(level);
    } else {
        if (level < 0.05) level = 0;
        if (level > 0.95) level = 1;
        volumes.globalSoundLevel = level;
        effectsVolume.level = level;
        if (engineChannel) engineChannel->setVolume(level);
    }
}

void Game::endSliderDrag() {
    bool ended = false;
    for (PausePanel::SliderDrag* drag : {&pausePanel.sliderDrag, &settingsPanel.sliderDrag})
        if (drag->active) {
            *drag = {};
            ended = true;
        }
    // The levels are kept at once, as the menu's volume and the panel's options are.
    if (ended && (volumes.globalSoundLevel != levelsAtPress_.first || volumes.globalMusicLevel != levelsAtPress_.second))
        saveCareer();
}

}  // namespace game
