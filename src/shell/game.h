#pragma once

#include <array>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "career/career_state.h"
#include "career/records_screen.h"
#include "career/save_notice.h"
#include "career/track_select_screen.h"
#include "career/upgrades.h"
#include "platform/media/audio.h"
#include "platform/runtime.h"
#include "platform/services/ad_service.h"
#include "platform/store/key_value_store.h"
#include "race/ghost_rider.h"
#include "race/race_feedback.h"
#include "race/split_times.h"
#include "race/race_scene.h"
#include "race/race_state.h"
#include "race/step_view.h"
#include "shell/controls_panel.h"
#include "shell/controls_state.h"
#include "shell/focus_ring.h"
#include "shell/motion_setting.h"
#include "shell/frame_steps.h"
#include "shell/pause_panel.h"
#include "shell/front_screens.h"
#include "shell/quit_panel.h"
#include "shell/settings_panel.h"
#include "shell/view_fit.h"
#include "shell/screen.h"
#include "shell/screen_change.h"
#include "tracks/track_state.h"

namespace game {

// The one game object. It owns every piece of game state, grouped by subsystem, and its
// operations are split over the files that name what they do: race/race_frame.cpp,
// race/strip_walk.cpp, race/rider.cpp, tracks/race_setup.cpp, ...
class Game {
public:
    Game(platform::Runtime& runtime, platform::AudioDevice& audio, platform::AdService& ads);
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    platform::Runtime& runtime() { return runtime_; }

    // --- state, by subsystem -------------------------------------------------------------------
    TrackState track;
    RoadProjection road;
    RiderState rider;
    RaceState race;
    RaceScene scene;
    RaceStats raceStats;
    RaceFeedback feedback;
    Upgrades upgrades;
    CareerRecord career;
    CareerProgress progress;
    VolumeLevels volumes;
    BetState bet;
    Controls controls;
    // The keyboard and controller focus over the topmost screen's buttons.
    FocusRing focus;
    Screen currentScreen = Screen::MainMenu;

    // Timers of the race, made once with the game and never remade.
    platform::Timer& raceClock;
    platform::Timer& countdownTimer;
    platform::Timer& topSpeedTimer;
    platform::Timer& offRoadTimer;
    platform::Timer& nitroTimer;
    platform::Timer& crashCooldown;

    // The game object's own display, a clip of four frames: every screen, panel and the race
    // scene live in it, each new one on top. It waits on frame 1 while the package loads and
    // plays on to frame 4, where it stops, once the load is complete.
    std::shared_ptr<platform::Clip> root;
    ShellConfig config;

    // --- the frame (shell/game_frame.cpp) -------------------------------------------------------
    // Everything the game does once per display frame, in its order: the controller's mode, the
    // focus frame, then whichever of start-up, intro, race and screen change is on.
    void onFrame();

    // --- start-up (shell/startup.cpp) -------------------------------------------------------------
    // The loader step runs every frame from `init` on: the preloader while the package loads,
    // then the intro; at the intro's end `startGame` makes the lasting objects, loads the career
    // and shows the main menu.
    void init();
    void onLoaderFrame();
    void runPreloader();
    void onLoadProgress();
    void onLoadComplete();
    void closePreloader();
    void playGameFrames();
    void startIntro();
    void onIntroFrame();
    void startGame();
    // The direct way into a race for tests and tools: the package is loaded at once and the
    // loader step ends, without preloader, intro or menus. The career is loaded by the caller.
    void startWithoutMenus();
    // That, then the race scene of track `slot` built at once, as the change into a race builds
    // it, with the first-race help taken as seen: the countdown is running. For benchmarks and tests.
    void setupRaceWithoutMenus(int slot);
    StartupState startup;

    // --- main menu and its panels (shell/main_menu.cpp, shell/info_panels.cpp) -------------------
    void showMainMenu();
    void onMainMenuPress(platform::Point stagePoint);
    void enableMainMenu();
    void onVolumeOver();
    void onVolumeOut();
    void onVolumePress();
    void onVolumeDrag(platform::Point stagePoint);
    void onVolumeRelease();
    // The knob at the music level and the speaker's waves, or its cross while both levels are 0.
    void showMenuVolume();
    // Escape on the menu: the question whether to quit.
    void askMenuQuit();
    // A panel has just closed: for a moment (and until the closing press is let go) presses reach
    // nothing beneath it, so that the press that closed it, or a double click's second, does not
    // also press what it covered.
    void letNoPressThrough();
    // The main menu's volume, one step (a tenth) down (-1) or up (+1), saved at once.
    void stepMenuVolume(int step);
    void openInstructions();
    void closeInstructions();
    void openCredits();
    void closeCredits();
    MainMenuScreen mainMenu;
    InfoPanel instructionsPanel;
    InfoPanel creditsPanel;
    // The settings panel (shell/settings_panel.cpp): the pause panel's options outside a race.
    void openSettingsPanel();
    void closeSettingsPanel();
    SettingsPanelState settingsPanel;

    // --- quitting (shell/quit_panel.cpp), on the desktop ---------------------------------------
    // The program ends after the frame in which one of these is confirmed.
    void quitGame();
    bool quitRequested() const;
    // The window is being closed: true when the program may end now; during a race the race is
    // paused and the player asked first.
    bool quitOrAsk();
    // Puts the question up; no (or escape) closes it and runs `onNo`.
    void askToQuit(std::string_view question, std::string_view detail, std::function<void()> onNo);
    void closeQuitPanel();
    QuitPanelState quitPanel;

    // --- track loading (tracks/track_loader.cpp) -----------------------------------------------
    // Sets theme, codes and time limit from `track.currentTrack`, zeroes the race time, then shows
    // the first-race help or starts the change into the race.
    void loadTrack();
    // Only the data part: theme, codes, time limit, race time 0.
    void loadTrackData();

    // --- into the race (tracks/race_entry.cpp) ---------------------------------------------------
    void showFirstRaceHelp();
    void onFirstRaceHelpKey(int keyCode);
    void closeFirstRaceHelp();
    void goTrackSelectToRace();
    Panel firstRaceHelpPanel;  // handlers: continue, space and enter

    // --- countdown (tracks/countdown.cpp) --------------------------------------------------------
    void onCountdownTick();
    void removeCountdownClip(const std::shared_ptr<platform::Clip>& clip);
    int countdownCount = 6;
    std::shared_ptr<platform::Clip> countdownClip;

    // --- race scene (tracks/race_setup.cpp) ----------------------------------------------------
    void setupRace();
    void teardownRace();

    // --- the frame loop (race/race_frame.cpp) ---------------------------------------------------
    void onRaceFrame();
    void onRaceClockTick();
    void onTopSpeedTick();
    void onOffRoadTimer();
    // The HUD message slot: at most one clip, shown in raceLayer at (210, 120).
    void putHudMessage(std::shared_ptr<platform::Clip> clip);
    void clearHudMessage();

    // --- feedback: score popups, the crash flash, the clock (race/race_feedback.cpp) -------------
    // Shows an overtake's points (and the combo step from the second overtake of a combo) under
    // the position box, for about a second.
    void showScorePopup(int points, int combo);
    // Race setup, once raceLayer is made: a fresh state with its popups made (hidden).
    void prepareFeedback();
    void retireOldestPopup();
    void layoutScorePopups();
    // The bike layer shakes and glows red for a moment.
    void startCrashFlash();
    // Once per race frame: popups age and go, the crash flash dies away, the clock shows the last
    // 30 seconds (red in the last 10).
    void stepFeedback();
    std::vector<std::string> scorePopupTexts() const;

    // --- the strip walk (race/strip_walk.cpp) --------------------------------------------------
    // A step's walk from the rider's tile and sub-step over the draw distance.
    void walkStrips(long tile, int subStep);
    void walkRoad(const StripWalk& walk);
    // The pools of road pieces and the challenger marker (the roadside pools stand apart).
    std::array<ClipPool*, 9> stripPools();
    // Strip-0 finish test: the line ends the race once the progress bar is over 100 px wide.
    void testFinishLine(char digit4);

    // --- rivals (race/rivals.cpp) and roadside (race/roadside.cpp) -------------------------------
    // Step 14: every rival moves, is counted for the position, tested for an overtake and kept
    // when it lies inside the draw distance.
    void stepVehicles(long riderStrip);
    // Places the rivals and trail clips standing on strip P + j at the walk's current strip, with
    // the strip's curve and hill digits and the hill digit under the rider a frame ago; then the
    // crash test of every visible rival.
    void placeVehiclesOnStrip(int stripIndex, char curveDigit, char hillDigit, char previousHillDigit);
    // Between two steps: the rivals as blended, standing on absolute strip `strip` (whose row is
    // `here`, the next strip's `next`), placed between the two rows as far as they stand past it.
    void placeRivalViewsOnStrip(long strip, const StripRow& here, const StripRow& next);
    // The trail clips standing on absolute strip `strip`, on its row.
    void placeTrailsOnStrip(long strip, const StripRow& row);
    // The challenger's marker, directly above its rival (the last piece placed), in `band`.
    const std::shared_ptr<platform::Clip>& placeChallengerMarker(const platform::Clip& rivalClip,
                                                                 const platform::ClipBand& band);
    // A new trail clip of class 1..3 where the rival stands, played once up to "end".
    void dropTrail(const RivalCarBase& rival);
    // Race setup's rivals: nine of random classes with the track's target speeds.
    void createRivals();
    std::vector<long> collectedTiles;  // tiles whose pickup was collected in this race
    // The roadside slice of a tile: a leg or checkpoint and a pickup, on the tile's first strip.
    // Between steps nothing is collected: a pickup collected in the latest step shows as that
    // step showed it, one collected before is gone.
    void buildSlice(long tile, int tileInBlock, char pickupNumber, char pickupKind, char digit4,
                    bool betweenSteps = false);
    // Makes, at race setup, every road and roadside piece the track can show, as many as one frame
    // can need, so the race itself allocates none.
    void reserveRacePieces();
    // Asks for the art of the loaded track's race (its theme's road and roadside, the rivals,
    // the HUD, the countdown and the race's endings) to load ahead, while the change into the race
    // runs. Not the pause panel, which may never open: its pages load when it first shows.
    void prefetchRaceArt();

    // --- drawing between two race steps (race/between_steps.cpp) --------------------------------
    // End of every race step: what drawing needs of it becomes the latest step view.
    void recordStepView();
    // Poses the race for one present: the speed readout and the bike's lean pose as the latest
    // step left them; with `betweenSteps` (when the last two frames were race steps) also the
    // whole picture `alpha` (0..1) of the way from the next-to-last step's picture to the last
    // one's. The step's own picture comes back exactly when the returned hold goes. Empty
    // (nothing posed) without a race on show.
    [[nodiscard]] BetweenStepsPicture poseForPresent(bool betweenSteps, double alpha);
    void poseBetweenSteps(double alpha);
    // Puts back what poseForPresent changed (the hold calls it).
    void restoreStepPicture();
    StepViews stepViews;
    MotionSetting motion;
    // The window's loop says whether this machine is too slow for smooth motion; an open options
    // panel shows it at once.
    void setMotionTooSlow(bool tooSlow);
    // True when the last two frames were race steps of the race on show: a present now may draw
    // between them.
    bool canDrawBetweenSteps() const {
        return scene.built() && stepViews.consecutiveAt(static_cast<long>(runtime_.clock().frames()), scene.raceRoot.get());
    }
    // --- ghosts (race/ghost_rider.cpp) ------------------------------------------------------------
    // Race setup: the track's ghosts read from the store and their bikes made; recording ready.
    void prepareGhosts();
    // The stored ghost of that kind for `slot`, when there is a usable one. A damaged ghost, or one
    // of codes the track no longer has, is dropped from the store with one line.
    std::optional<GhostRun> loadGhost(GhostKind kind, int slot);
    // Rides `run` as this race's ghost of that kind (its bike made now).
    void showGhost(GhostKind kind, GhostRun run);
    // The strip walk's step for the ghosts standing on strip P + stripIndex.
    void placeGhostsOnStrip(int stripIndex);
    // The race frame's last step: this frame of the run recorded, the ghosts a frame on.
    void recordGhostFrame();
    // At the results: a run faster than the track's ghost (or the first) becomes it, written with
    // the career's save.
    void keepGhostAtFinish();
    GhostRace ghosts;
    // Split times (race/split_times.cpp): the checkpoints found and the ghost's times there, at
    // race setup after the ghosts; each recorded frame checks the next checkpoint; the HUD line
    // counts down its frames.
    void prepareSplits();
    void checkSplits();
    void stepSplits();
    SplitTimes splits;
    bool ghostOption = true;  // the pause panel's "ghost": on shows the ghosts; saved with the settings

    // --- the rider (race/rider.cpp) ------------------------------------------------------------
    void updateRider();
    void applyLeanPose();
    // Draws the camera bank: worldLayer and the bike's shadow turn by the bank times the tilt
    // setting.
    void showBank();
    // Strip-0 work: returns how far the bike rose this frame (bike y before - after), which the
    // background follows.
    double riderJumpWork(char hillDigit, char previousHillDigit);
    void riderOffRoadWork();
    void resetRider();
    void startNitro();
    void onNitroTick();
    void endNitro();
    void onRaceKeyDown(int keyCode);
    void onRaceKeyUp(int keyCode);

    // --- race start and end (tracks/race_end.cpp) ------------------------------------------------
    void startRace();
    // Puts the race key handlers on the stage / takes them off (harmless when already so). Putting
    // them on also takes over the race keys the stage holds down at that moment.
    void addRaceKeys();
    void syncHeldRaceKeys();
    void removeRaceKeys();
    // Ends the three smaller race timers the way the finish and the time-out both do.
    void stopRaceTimers();
    // Stops the race clock and takes the race keys off the stage.
    void endRaceInput();
    // The part the finish and the time-out share: the phase, the music off, the bike upright, the
    // deceleration loop and the smaller race timers ended.
    void beginCoasting(RacePhase phase, double decelStartMs);
    void finishRace();
    void timeOut();
    void showTimeOutScreen();
    void closeTimeOutScreen();
    Panel timeOutScreen;  // handlers: continue, space and enter

    // --- results (career/results.cpp) -------------------------------------------------------------
    void checkBetAtFinish();
    // The results' first steps, for a race and a time trial alike: phase "results", the speed 0,
    // the idle engine, the screen of that class on the HUD at (135, 90), the advertising calls.
    void putUpResultsScreen(std::string_view className);
    void showResults();
    void presentResults();
    void activateResultsScreen();
    void leaveResults();
    // The results of a time trial (career/time_trial_results.cpp): the run's time against the
    // best, the best time and the ghost kept, no money; "again" rides the track once more.
    void showTimeTrialResults();
    void activateTimeTrialResults();
    void rideAgain();
    Panel resultsScreen;  // handlers, once it is active: continue, more games, the promotion, space and enter
    bool resultsActive = false;
    long lastRaceScore = 0;

    // --- achievements and records (career/achievement_banner.cpp, career/records_screen.cpp) -----
    // Earns every achievement the race so far (and, at the results, its score `raceScore`; -1
    // before) has reached and queues a banner line for each.
    void earnRaceAchievements(long raceScore);
    // At the results: the race's records kept, the track's finish counted, the achievements earned.
    void recordFinishForAchievements(long raceScore);
    // Queues line `line` of banner.lines (an achievement's index, or kAchievementCount + a pass flag's).
    void queueBanner(std::size_t line);
    // Race setup, once raceLayer is made: the banner made (hidden), nothing waiting.
    void prepareAchievementBanner();
    // Once per race frame: the shown line ages, fades and gives way to the next.
    void stepAchievementBanner();
    AchievementBanner banner;
    // The records panel from the main menu: every achievement, every track's bests, the career score.
    void openRecordsPanel(std::function<void()> afterClose);
    void closeRecordsPanel();
    RecordsPanelState recordsPanel;

    // --- the career screens: track selection, unlock and bets, the upgrade shop -----------------
    // Track selection (career/track_select.cpp). Built waiting (pieces off their places, no
    // input), brought in by one of the two entries, wired when the last button lands.
    void buildTrackSelect();
    void enterTrackSelectFull();
    void enterTrackSelectQuick();
    void wireTrackSelect();
    // The keyboard focus over the selection screen: the fifteen tracks and the side buttons.
    void offerTrackSelectFocus();
    // Takes the track and side buttons' handlers off; a second run is harmless.
    void unwireTrackSelect();
    // The screen goes: unwired, its panels' handlers off, removed from the display and released.
    void removeTrackSelect();
    void showLocks();
    void showMoneyBox();
    void clearTrackInfo();
    void showTrackInfo(int slot);
    void onTrackHover(int slot);
    void onTrackHoverOut(int slot);
    void onTrackPress(int slot);
    // A tap on a touch screen: the first on a button shows its information, the next presses it.
    void onTrackTap(int slot);
    std::unique_ptr<TrackSelectScreen> trackSelect;  // none while another screen is up
    // Unlock panel and bets (career/unlock_panel.cpp, career/bet_panel.cpp): both read the row of
    // `track.currentTrack`.
    void openUnlockPanel();
    void confirmUnlock();
    void closeUnlockPanel();
    void openBetPanel();
    void betAccept();
    void betDouble();
    void betPass();
    void betProceed();
    void closeBetPanel();
    void openRivalsList();
    void fillRivalsList();
    void closeRivalsList();
    // The time trial (career/time_trial_panel.cpp): the bet panel's "time trial" opens a panel with
    // the track's best time and ghosts, whose ride starts the track alone with them (no rivals, no
    // prize, no bet); where the page takes files (the browser), it also downloads the player's
    // ghost and uploads a shared one.
    void openTimeTrialPanel();
    void showTimeTrialPanel();
    void closeTimeTrialPanel();
    void startTimeTrial();
    void downloadGhost();
    void uploadGhost();
    // Once a frame while a picked file is awaited: the file, when the page has read it.
    void stepPickedFile();
    // A shared ghost's bytes from the player (the upload's file): kept as its track's second
    // ghost or refused, the panel's line saying which.
    void receiveSharedGhost(std::span<const std::uint8_t> bytes);
    // Upgrade shop (career/upgrade_shop.cpp).
    enum class UpgradeKind { Speed, Acceleration, Handling, NitroPower };
    void openUpgradePanel();
    void buyUpgrade(UpgradeKind kind);
    void showUpgrades();
    void closeUpgradePanel();
    // Opens the configured promotional page; the panel shows its button only when there is one.
    void openPromoPage();
    // The three ways from a race back to the selection screen (career/back_to_track_select.cpp):
    // the results' continue (leaveResults), the time-out screen's and the pause panel's exit.
    void goTimeOutToTrackSelect();
    void goPauseExitToTrackSelect();
    // Their swap: the race's screens and scene go, the menu music starts from 1 ms, the selection
    // screen is built.
    void swapRaceForTrackSelect();

    // --- weather (tracks/weather.cpp) -------------------------------------------------------------
    void setupRain();
    void stepRain();
    // Replaces the drops by the number the weather option now gives.
    void rebuildRain();
    void removeRain();
    void makeRainDrops();
    void removeRainDrops();
    int rainDropCount = 150;
    std::shared_ptr<platform::DisplayObject> rain;  // the rain layer of a "city1" race, else none
    std::vector<std::shared_ptr<platform::Clip>> rainDrops;

    // --- pause (shell/pause_panel.cpp) ----------------------------------------------------------
    void pauseRace();
    void resumeRace();
    void exitRace();
    // The paused race again from the grid, on the same track; a bet on it is lost.
    void restartRace();
    // What the exit and the restart share: the phase, the music and engine off, the held timers
    // ended, the race keys off. False when the race is not paused or already being left.
    bool leavePausedRace();
    void closePausePanel();
    void onOptionPress(std::string_view buttonName);
    void showOptions();
    // The option rows, the two volume sliders and the controls button of `panel` (the pause or
    // the settings panel) made pressable, their handlers in `group`; `openControls` runs for the
    // controls button.
    void wireOptions(const std::shared_ptr<platform::Clip>& panel, platform::ListenerGroup& group,
                     std::function<void()> openControls);
    // Those buttons and sliders added to a panel's keyboard focus, after its own buttons.
    void addOptionsFocus(FocusLayer& layer);
    // The panel showing the options now: the pause panel, else the settings panel, else none.
    std::shared_ptr<platform::Clip> optionsPanel() const;
    // The volume-slider drag of that panel.
    PausePanel::SliderDrag& sliderDrag();
    // The volume sliders: a press starts a drag (race keys off until the release anywhere), a
    // move over the slider sets its level.
    void onSliderPress(bool music);
    void onSliderDrag(bool music, platform::Point stagePoint);
    void endSliderDrag();
    // The pause panel's sliders, one step (a tenth) down or up.
    void stepPauseVolume(bool music, int step);
    PausePanel pausePanel;  // no clip: not paused
    int qualityOption = 1;   // 1 "off", 2 "on"
    // The rendering quality races are drawn at: high (smooth filtering) with the quality option
    // "on", low (nearest) with "off".
    platform::RenderQuality raceRenderQuality() const;
    int weatherLevel = 4;    // 1..4, the amount of rain on "city1"
    // The settings panel's picture row: 1 "keep shape" (the stage at one scale, more of the race
    // at the sides of a wider screen), 2 "stretch" (the stage stretched over the whole screen).
    int pictureOption = 1;
    void applyPictureOption();

    // --- shell (shell/screen_change.cpp, shell/services.cpp) -------------------------------------
    // Closing transition, `swap` under cover, opening transition, then `arrive`. Refused (nothing
    // happens) while another change runs.
    void changeScreen(std::function<void()> swap, std::function<void()> arrive);
    // Once per frame while a change runs: the swap when the closing transition has finished,
    // the arrival when the opening one has.
    void stepScreenChange();
    void goMenuToTrackSelect();
    void goTrackSelectToMenu();
    ScreenChange screenChange;
    // Calls the advertising service; a failure is logged and the game carries on.
    void guardedAdCall(std::string_view what, const std::function<void()>& call);
    void openMoreGames();
    void openSponsorPage();
    // Whether the buttons leading to the more-games page, the sponsor's page or the promotional
    // page have anywhere to go; hidden when not.
    bool hasMoreGames() const;
    bool hasSponsorPage() const;
    bool hasPromoPage() const;
    // Shows the screen's `sponsor_btn` and more-games button where they have a page to open,
    // with the hand cursor, and puts their press handlers into `group`.
    void offerOutsidePages(const platform::DisplayObject& screen, platform::ListenerGroup& group,
                           std::string_view moreGamesButton = "moreGames_btn");
    // Shows `button` only when `available`; a hidden button takes no presses.
    static void offerButton(const std::shared_ptr<platform::DisplayObject>& button, bool available);
    // The phone's back key runs `onBackKey`; its menu key shows an advert. Both act on every
    // screen.
    void onStageKeyDown(platform::Event& event);
    // The phone's back key (in the browser, its back): pauses a race under way; from the race
    // screen otherwise asks `kLeaveRaceQuestion` first; then asks the advertising service to exit
    // and leaves the page where there is one.
    void onBackKey();
    static constexpr const char* kLeaveRaceQuestion = "Leave the game? The race in progress will be lost.";
    void toggleFullScreen();
    // Once a frame: the full-screen buttons of the menu and the race show what a press does.
    void showFullScreenState();
    void leaveFullScreen();

    // --- the output's shape (shell/view_fit.cpp) -------------------------------------------------
    ViewFit view;
    // Lays out again when the visible part of the stage or the backdrop the screen wants has
    // changed (every frame, first); `fitToView` lays out now, after an object the fit moves is made.
    void keepFitToView();
    void fitToView();
    // The class of the enlarged backdrop under the screen now up; empty in a race, where the
    // world reaches the edges, and whenever exactly the stage is visible.
    std::string_view wantedBackdrop() const;

    // --- controller, touch and attention (shell/controls.cpp) -----------------------------------
    void listenForControls();
    // A key press or release as the keyboard would make it, for the controller and touch.
    void sendControlKey(int keyCode, bool down);
    // In a race that is running or counting down, with nothing over it.
    bool ridingNow() const;
    void updatePadMode();
    void onFinger(platform::Event& event);
    // Puts the touch controls into the race HUD once the run has seen a touch.
    void showTouchControls();
    // The race's touch controls belong to the ride (the countdown and the race): once it ends
    // they go, so that none of them covers a button of the results or the time-out screen.
    bool raceControlsWanted() const;
    void dropTouchControlsAfterRace();
    void setPadRumble(platform::PadRumble* rumble);
    // A crash felt: a short rumble of the controller that plays, strength 0..1, and on a touch
    // screen a short vibration of the phone; nothing while the vibration setting is off.
    void rumblePad(double strength, int milliseconds);
    // Losing the window's focus or going to the background pauses a race that is on.
    void pauseOnFocusLoss();

    // Gives a screen or panel the keyboard focus over its buttons (first: the main action);
    // escape runs `back` when given. The focus leaves with `owner`.
    void offerFocus(const std::shared_ptr<platform::DisplayObject>& owner, std::vector<std::string> order,
                    std::function<void()> back = {});

    // --- the controls panel (shell/controls_panel.cpp) ------------------------------------------
    // Opens the panel on top; `afterClose` runs once it has gone.
    void openControlsPanel(std::function<void()> afterClose);
    void closeControlsPanel();
    // A press on a key cap: the slot waits for the next key.
    void chooseBindingSlot(std::size_t slot);
    // The panel's first look at every key: binds the key a slot waits for; true when it took it.
    bool onControlsPanelKey(int keyCode, bool down);
    void showControlsPanel();
    ControlsPanelState controlsPanel;

    // --- save game (career/save_game.cpp) --------------------------------------------------------
    // Opens the store "motorCycle_userData" in `saveDir` (made when missing) and loads the career
    // into the fields, or writes the defaults at a first start. A damaged store is kept aside
    // and a new career starts. Never fails: without a usable store the career lives in memory.
    void loadCareer(const std::string& saveDir);
    // Writes every career key in table order as one transaction, written through at once. A
    // failed write is logged and ignored; the next save writes the whole state again.
    void saveCareer();
    // Writes only the settings (detail, weather, quality, camera tilt, key bindings), at once,
    // when the player changes one: they stay without waiting for the next save of the career.
    void saveSettings();
    void loadKeyBindings();
    void writeKeyBindings();
    std::unique_ptr<platform::KeyValueStore> saveStore;
    // Shows what the store has to tell the player, if anything (career/save_notice.cpp shows it).
    void showStoreNotice();
    void showSaveNotice(const std::string& text);
    SaveNotice saveNotice;

    // --- sound (shell/sound.cpp) ----------------------------------------------------------------
    // Plays a cue once at the effects volume.
    void playEffect(std::string_view cue);
    // Stops the engine channel and loops `cue` on it, `startMs` into the sound, at the effects volume.
    void switchEngineLoop(std::string_view cue, double startMs = 0);
    // Plays an interface cue once at the louder of the two volumes.
    void playInterfaceCue(std::string_view cue);
    // Keeps this music alone loaded: every other music is let go first, so that no more than one
    // (a synthesizer and soundfont each) is held at a time.
    void keepOnlyMusic(std::string_view cue);
    // Stops the music channel and loops `cue` on it from 1 ms in, at the music volume, keeping
    // only it loaded.
    void startMusic(std::string_view cue);
    platform::Volume effectsVolume;
    platform::Volume musicVolume;
    std::shared_ptr<platform::AudioChannel> engineChannel;
    std::shared_ptr<platform::AudioChannel> musicChannel;
    std::shared_ptr<platform::AudioChannel> effectChannel;

    // --- state dump (shell/state_dump.cpp) ------------------------------------------------------
    // The game state as one JSON object, with the field names the tools rely on.
    std::string stateDump() const;
    // One field of the dump as text ("" when unknown), for --until.
    std::string stateField(const std::string& field) const;
    bool hasStateField(const std::string& field) const;

private:
    platform::Runtime& runtime_;
    platform::AudioDevice& audio_;
    platform::AdService& ads_;
    platform::ListenerGroup stageListeners_;  // the game's own, for its whole life
    FrameSteps frameSteps_;
    platform::ListenerGroup fullScreenWatch_;  // leaving full screen from outside, while in it
    // A present between two steps: the rivals as it draws them, and what it changed.
    std::vector<BlendedRival> blendedRivals_;
    HeldStepPicture heldStepPicture_;
    std::pair<double, double> levelsAtPress_{};  // sound and music levels when a volume drag began
    platform::ListenerGroup raceKeys_;  // the race's key down and up, while the race takes keys
};

}  // namespace game
