#include "shell/game.h"

namespace game {

Game::Game(platform::Runtime& runtime, platform::AudioDevice& audio, platform::AdService& ads)
    : controls([this](int keyCode, bool down) { sendControlKey(keyCode, down); }),
      raceClock(runtime.timers().createTimer(1000)),
      countdownTimer(runtime.timers().createTimer(1000)),
      topSpeedTimer(runtime.timers().createTimer(1000)),
      offRoadTimer(runtime.timers().createTimer(3000)),
      nitroTimer(runtime.timers().createTimer(300)),
      crashCooldown(runtime.timers().createTimer(200)),
      root(std::make_shared<platform::DisplayObject>()),
      runtime_(runtime),
      audio_(audio),
      ads_(ads) {
    root->setName("game");
    runtime.stage().addChild(root);
    topSpeedTimer.addTickHandler([this] { onTopSpeedTick(); });
    offRoadTimer.addTickHandler([this] { onOffRoadTimer(); });
    nitroTimer.addTickHandler([this] { onNitroTick(); });
    crashCooldown.addTickHandler([this] {
        crashCooldown.stop();
        crashCooldown.reset();
    });
    // The advertising service comes up with the game; on a phone it also owns the back and menu
    // keys, whose default actions (closing the application) are cancelled.
    ads_.attachToStage(runtime.stage());
    ads_.initialise();
    ads_.setBannerPosition("CT");
    platform::Stage& stage = runtime.stage();
    stageListeners_.push_back(stage.addEventListener(platform::EventType::AppKey, [this](platform::Event& e) { onStageKeyDown(e); }));
    // In the background the whole mix is silenced; loops keep running unheard.
    stageListeners_.push_back(stage.addEventListener(platform::EventType::Deactivate, [this](platform::Event&) { audio_.setMasterVolume(0); }));
    stageListeners_.push_back(stage.addEventListener(platform::EventType::Activate, [this](platform::Event&) { audio_.setMasterVolume(1); }));
    listenForControls();
    // The bike is made once and moved into every race scene.
    scene.playerBike = runtime.clips().create("PlayerBike");
}

Game::~Game() {
    if (scene.built()) teardownRace();
    // The stage, the timers and the tweener outlive the game: nothing of theirs may call back in.
    runtime_.tweener().removeAllTweens();
    platform::Stage& stage = runtime_.stage();
    for (platform::ListenerId id : stageListeners_) stage.removeEventListener(id);
    for (platform::ListenerId id : {transitionPoll_, helpKeyListener_, timeOutKeyListener_, resultsKeyListener_, fullScreenListener_})
        stage.removeEventListener(id);
    for (platform::Timer* timer : {&raceClock, &countdownTimer, &topSpeedTimer, &offRoadTimer, &nitroTimer, &crashCooldown}) {
        timer->stop();
        timer->removeAllTickHandlers();
    }
    root->removeFromParent();
}

}  // namespace game
