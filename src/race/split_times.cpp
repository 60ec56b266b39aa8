// Split times: where the checkpoints lie, the time against the best ghost when the rider reaches
// one, and the HUD line that shows it for about two seconds.

#include "race/split_times.h"

#include <cmath>
#include <cstdio>

#include "platform/display/text_field.h"
#include "race/track_codes.h"
#include "shell/game.h"

namespace game {

namespace {

constexpr double kFramesPerSecond = 30;

}  // namespace

std::string splitText(double seconds) {
    const long hundredths = std::lround(std::abs(seconds) * 100);
    char digits[32];
    std::snprintf(digits, sizeof digits, "%ld.%02ld", hundredths / 100, hundredths % 100);
    if (hundredths == 0) return std::string("\u00b1") + digits;
    return std::string(seconds < 0 ? "\u2212" : "+") + digits;
}

platform::Rgb splitColour(double seconds) {
    const long hundredths = std::lround(seconds * 100);
    if (hundredths < 0) return {92, 240, 106};
    if (hundredths > 0) return {255, 84, 66};
    return {255, 255, 255};
}

std::string SplitTimes::shownText() const {
    const auto text = clip && framesLeft > 0 ? clip->child<platform::TextField>("time_txt") : nullptr;
    return text ? text->text() : std::string();
}

void Game::prepareSplits() {
    splits = SplitTimes{};
    // The finish line: the first line marker after the start's (the rider crosses it on entering
    // its code's first tile).
    double finishStrip = 0;
    for (std::size_t i = 2; i < track.trackCodes.size(); ++i)
        if (codeDigit(track.trackCodes, static_cast<long>(i), 4) == '9') {
            finishStrip = static_cast<double>(i) * 5 * 10;
            break;
        }
    for (std::size_t k = 0; k < SplitTimes::kCheckpoints; ++k) {
        splits.strips[k] = finishStrip * static_cast<double>(k + 1) / SplitTimes::kCheckpoints;
        if (ghosts.best.exists()) splits.ghostFrames[k] = ghosts.best.run.frameReaching(splits.strips[k]);
    }
    // The finish checkpoint is the ghost's last frame: the one that crossed the line.
    if (ghosts.best.exists()) splits.ghostFrames.back() = ghosts.best.run.frames.size() - 1;
    if (!scene.raceLayer || !ghosts.best.exists()) return;
    splits.clip = runtime_.clips().create("SplitTime");
    splits.clip->setTakesInput(false);
    splits.clip->setChildrenTakeInput(false);
    splits.clip->setVisible(false);
    splits.clip->setPosition(SplitTimes::kX, SplitTimes::kY);
    scene.raceLayer->addChild(splits.clip);
}

void Game::checkSplits() {
    SplitTimes& s = splits;
    const auto& frames = ghosts.recording.frames;
    if (frames.empty() || s.next >= SplitTimes::kCheckpoints) return;
    // The finish checkpoint is the frame that crossed the line, whatever its strip.
    const bool finished = ghosts.recordingDone;
    const bool reached = s.next + 1 == SplitTimes::kCheckpoints ? finished : frames.back().strips() >= s.strips[s.next];
    if (!reached) return;
    const std::size_t checkpoint = s.next++;
    if (!s.ghostFrames[checkpoint]) return;
    const double seconds =
        (static_cast<double>(frames.size() - 1) - static_cast<double>(*s.ghostFrames[checkpoint])) / kFramesPerSecond;
    s.lastSeconds = seconds;
    if (checkpoint + 1 == SplitTimes::kCheckpoints) s.finishSeconds = seconds;
    if (!s.clip) return;
    if (const auto text = s.clip->child<platform::TextField>("time_txt")) {
        text->setText(splitText(seconds));
        text->setColour(splitColour(seconds));
    }
    s.clip->setVisible(true);
    s.framesLeft = SplitTimes::kShowFrames;
}

void Game::stepSplits() {
    SplitTimes& s = splits;
    if (!s.clip || s.framesLeft == 0) return;
    if (--s.framesLeft == 0) s.clip->setVisible(false);
}

}  // namespace game
