#include "shell/game.h"

namespace game {

namespace {

// The game clip's timeline: it waits on frame 1 while loading; frame 4 stops it for good.
std::shared_ptr<platform::Clip> makeGameClip() {
    auto clip = std::make_shared<platform::Clip>();
    platform::Clip::Timeline timeline;
    timeline.totalFrames = 4;
    timeline.stopFrames = {1, 4};
    clip->setTimeline(std::move(timeline));
    clip->setName("game");
    return clip;
}

}  // namespace

Game::Game(platform::Runtime& runtime, platform::AudioDevice& audio, platform::AdService& ads)
    : controls([this](int keyCode, bool down) { sendControlKey(keyCode, down); }),
      focus(runtime.stage(), runtime.clips().has("FocusHighlight") ? runtime.clips().create("FocusHighlight") : nullptr),
      raceClock(runtime.timers().createTimer(1000)),
      countdownTimer(runtime.timers().createTimer(1000)),
      topSpeedTimer(runtime.timers().createTimer(1000)),
      offRoadTimer(runtime.timers().createTimer(3000)),
      nitroTimer(runtime.timers().createTimer(300)),
      crashCooldown(runtime.timers().createTimer(200)),
      root(makeGameClip()),
      runtime_(runtime),
      audio_(audio),
      ads_(ads) {
    platform::Stage& stage = runtime.stage();
    // 1. Display: the 640x480 stage is stretched over the whole window (the backend does so);
    // the display state is the one the command line asked for.
    // 2. The advertising service comes up with the game; on a phone it also owns the back and
    // menu keys, whose default actions (closing the application) are cancelled.
    ads_.attachToStage(stage);
    ads_.initialise();
    ads_.setBannerPosition("CT");
    // 3. The phone's keys, on every screen.
    stageListeners_.add(runtime.stagePtr(), platform::EventType::AppKey, [this](platform::Event& e) { onStageKeyDown(e); });
    // 4. In the background the whole mix is silenced; loops keep running unheard.
    stageListeners_.add(runtime.stagePtr(), platform::EventType::Deactivate, [this](platform::Event&) { audio_.setMasterVolume(0); });
    stageListeners_.add(runtime.stagePtr(), platform::EventType::Activate, [this](platform::Event&) { audio_.setMasterVolume(1); });
    // The controller and touch become keys; losing focus pauses a race.
    listenForControls();
    // Everything done once per frame, in its order (shell/game_frame.cpp).
    stageListeners_.add(runtime.stagePtr(), platform::EventType::EnterFrame, [this](platform::Event&) { onFrame(); });
    // 5. The timers were made above; their lasting handlers go on here. Each timer runs only
    // while its handler has something to do.
    countdownTimer.addTickHandler([this] { onCountdownTick(); });
    raceClock.addTickHandler([this] { onRaceClockTick(); });
    topSpeedTimer.addTickHandler([this] { onTopSpeedTick(); });
    offRoadTimer.addTickHandler([this] { onOffRoadTimer(); });
    nitroTimer.addTickHandler([this] { onNitroTick(); });
    crashCooldown.addTickHandler([this] {
        crashCooldown.stop();
        crashCooldown.reset();
    });
    // The bike is made once and moved into every race scene.
    scene.playerBike = runtime.clips().create("PlayerBike");
    // 6-7. The game clip's frame script is its timeline's stops; on the stage, `init` runs now.
    stage.addChild(root);
    init();
}

Game::~Game() {
    if (scene.built()) teardownRace();
    // The stage, the timers, the tweener and the loader outlive the game: nothing of theirs may
    // call back in.
    runtime_.tweener().removeAllTweens();
    runtime_.loader().removeListener(startup.progressListener);
    runtime_.loader().removeListener(startup.completeListener);
    // Every screen's and panel's handlers go with their owners, members of the game.
    stageListeners_.clear();
    runtime_.stage().setKeyFilter({});
    for (platform::Timer* timer : {&raceClock, &countdownTimer, &topSpeedTimer, &offRoadTimer, &nitroTimer, &crashCooldown}) {
        timer->stop();
        timer->removeAllTickHandlers();
    }
    root->removeFromParent();
}

}  // namespace game
