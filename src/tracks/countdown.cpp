// The countdown over the standing scene: 6 s from race setup to the start, with the numbers 3, 2,
// 1 and a "go" graphic that springs in and then leaves the top of the stage.

#include "shell/game.h"

namespace game {

namespace {

std::shared_ptr<platform::Clip> numberOf(const platform::Clip& countdown) { return countdown.child<platform::Clip>("number_mc"); }

// Replays the number's clip from frame 1 for each new digit; a countdown without a number_mc child
// is left alone.
void showNumber(platform::Clip& countdown, const char* text) {
    if (auto number = numberOf(countdown)) {
        number->gotoAndPlay(1);
        platform::setChildText(*number, "no_txt", text);
    }
}

}  // namespace

// setupRace sets the count to 6 and it drops before the switch, so the first tick sees 5 and shows
// nothing; the clip arrives at 4, the digits at 3 to 1.
void Game::onCountdownTick() {
    if (!scene.built()) return;
    --countdownCount;
    switch (countdownCount) {
        case 4: {
            countdownClip = runtime_.clips().create("CountdownClip");
            scene.raceLayer->addChild(countdownClip);
            countdownClip->setPosition(320, 100);
            // Both parts start transparent: the number until 3, the "go" graphic until 0.
            if (auto number = numberOf(*countdownClip)) number->setAlpha(0);
            if (auto go = countdownClip->childByName("go_mc")) go->setAlpha(0);
            break;
        }
        case 3:
            if (!countdownClip) break;
            if (auto number = numberOf(*countdownClip)) number->setAlpha(1);
            showNumber(*countdownClip, "3");
            playInterfaceCue("CountdownBeep");
            break;
        case 2:
            if (countdownClip) showNumber(*countdownClip, "2");
            break;
        case 1:
            if (countdownClip) showNumber(*countdownClip, "1");
            break;
        case 0: {
            if (countdownClip) {
                countdownClip->gotoAndStop(6);
                if (auto go = countdownClip->childByName("go_mc")) {
                    go->setAlpha(1);
                    go->setScale(3);
                    runtime_.tweener().tween(go, {.duration = 1, .ease = platform::Ease::ElasticOut, .scaleX = 1, .scaleY = 1});
                }
                auto clip = countdownClip;
                // The exit starts 1.5 s after "go" and lasts 1 s, so the clip goes 2.5 s into the
                // running race. The callback holds its own pointer, because teardownRace may reset
                // countdownClip first.
                runtime_.tweener().tween(clip, {.duration = 1,
                                                .delay = 1.5,
                                                .ease = platform::Ease::ElasticInOut,
                                                .y = -150,
                                                .onComplete = [this, clip] { removeCountdownClip(clip); }});
            }
            // Outside the clip check, so the race starts even when there is no countdown clip.
            countdownTimer.stop();
            startRace();
            break;
        }
        default:
            break;
    }
}

void Game::removeCountdownClip(const std::shared_ptr<platform::Clip>& clip) {
    // A late callback may find the scene gone or rebuilt, so the clip is removed only from the
    // race layer that still holds it.
    if (clip && clip->onStage() && scene.raceLayer && clip->parent() == scene.raceLayer.get())
        scene.raceLayer->removeChild(clip.get());
    // A newer race's countdown clip is kept.
    if (countdownClip == clip) countdownClip.reset();
}

}  // namespace game
