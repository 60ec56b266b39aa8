#include <cstdio>

#include "platform/render/backend.h"
#include "platform/render/stage_view.h"
#include "platform/sdl/offscreen_target.h"
#include "platform/sdl/sdl_pads.h"

namespace platform {

namespace {

// No window, nothing shown. The art is loaded only when the first screenshot is asked for, so
// headless runs that take none never touch a renderer. The only input is a scripted run's
// stand-in controller, and SDL's controller support starts only when a script first uses it.
class HeadlessBackend final : public Backend {
public:
    HeadlessBackend(PageArt art, Size output) : art_(std::move(art)), output_(output) {}

    void pollInput(std::vector<InputEvent>& out) override {
        if (!pads_.started()) return;
        pads_.takePending(out);
        SDL_Event event;
        while (SDL_PollEvent(&event)) pads_.translate(event, out);
    }
    bool setScriptedPad(PadControl control, double value, std::string& error) override {
        return pads_.setStandIn(control, value, error);
    }
    void rumble(int padId, double strength, int milliseconds) override { pads_.rumble(padId, strength, milliseconds); }
    bool takeDamage() override { return false; }
    void waitForInput(double) override {}
    void loadAhead(std::vector<int>& imageIds, double) override { imageIds.clear(); }
    void present(const DrawList&, const Stage&) override {}
    // There is no screen to change, so whatever is asked for is in force.
    DisplayState applyDisplayState(DisplayState wanted) override { return wanted; }
    void setHandCursor(bool) override {}
    // Nothing is drawn until a screenshot is asked for; the offscreen target loads pages then.
    void preparePage(int) override {}
    void releaseUndrawnArt() override {}
    bool headless() const override { return true; }
    Size outputSize() const override { return output_; }

    bool writeScreenshot(const DrawList& list, const Stage& stage, const std::string& path,
                         std::string& error) override {
        if (!target_) {
            if (!targetError_.empty()) {
                error = targetError_;
                return false;
            }
            target_ = OffscreenTarget::create(art_, targetError_, static_cast<int>(output_.width),
                                              static_cast<int>(output_.height));
            if (!target_) {
                error = targetError_;
                return false;
            }
        }
        target_->render(list, stage.quality(),
                        stageToOutput(output_.width, output_.height, shownStageRect(stage, output_.width, output_.height)));
        return target_->savePng(path, error);
    }

private:
    PageArt art_;
    Size output_;
    SdlPads pads_{true};
    std::unique_ptr<OffscreenTarget> target_;
    std::string targetError_;  // set once making the target failed: it is not retried
};

}  // namespace

std::unique_ptr<Backend> createHeadlessBackend(const Atlas& atlas, Size output) {
    return std::make_unique<HeadlessBackend>(PageArt::fromAtlas(atlas), output);
}

}  // namespace platform
