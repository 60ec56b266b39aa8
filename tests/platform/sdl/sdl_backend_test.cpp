#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "platform/render/backend.h"
#include "platform/sdl/test_art.h"
#include "platform/display/shape.h"
#include "platform/display/stage.h"

using namespace platform;
using namespace backend_test;

namespace {

// The window backend on SDL's "dummy" video driver: a window without a screen, drawn by the
// software renderer. Shows that the window path draws what the headless one draws.
class WindowBackend : public ::testing::Test {
protected:
    void SetUp() override {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        atlas_ = writeTestAtlas();
        std::string error;
        backend_ = createSdlBackend(BackendOptions{}, atlas_, error);
        if (!backend_) GTEST_SKIP() << "no window on this machine: " << error;
        stage_ = std::make_shared<Stage>();
        auto shape = std::make_shared<Shape>();
        shape->fillRect({0, 0, 320, 240}, {200, 30, 60});
        stage_->addChild(shape);
        auto image = std::make_shared<ArtImage>(kQuadrantImage, Rect{0, 0, 100, 100});
        image->setPosition(400, 300);
        image->setRotation(90);
        stage_->addChild(image);
        builder_.build(*stage_, list_);
    }

    Atlas atlas_;
    std::unique_ptr<Backend> backend_;
    std::shared_ptr<Stage> stage_;
    DrawListBuilder builder_;
    DrawList list_;
};

TEST_F(WindowBackend, ScreenshotIsTheStageAt640x480WhateverTheWindow) {
    EXPECT_FALSE(backend_->headless());
    backend_->present(list_, *stage_);  // at the window's 960x720
    const std::string path = (tempDir() / "window.png").string();
    std::string error;
    ASSERT_TRUE(backend_->writeScreenshot(list_, *stage_, path, error)) << error;
    const Screenshot shot(path);
    ASSERT_TRUE(shot.loaded());
    EXPECT_EQ(shot.width(), 640);
    EXPECT_EQ(shot.height(), 480);
    EXPECT_TRUE(near(shot.at(160, 120), {200, 30, 60}, 0));
    EXPECT_TRUE(near(shot.at(330, 250), {0, 0, 0}, 0));
    EXPECT_TRUE(near(shot.at(375, 325), {255, 0, 0}));  // the rotated image's red corner
    backend_->present(list_, *stage_);                 // the window draws again after a screenshot
}

TEST_F(WindowBackend, InputAndDisplayCallsAreSafeWithoutAScreen) {
    // Closing the window may be asked about; the system's request to end (SDL_QUIT, from a
    // signal or the session closing) is not.
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_Event close{};
    close.type = SDL_WINDOWEVENT;
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    close.window.windowID = 1;
    for (const auto& [event, kind] : {std::pair{quit, InputEvent::Kind::Terminate}, std::pair{close, InputEvent::Kind::Quit}}) {
        std::vector<InputEvent> input;
        SDL_Event pushed = event;
        SDL_PushEvent(&pushed);
        backend_->pollInput(input);
        // A real window system may add focus events of its own around it.
        EXPECT_TRUE(std::any_of(input.begin(), input.end(), [kind](const InputEvent& e) { return e.kind == kind; }))
            << "for SDL event " << event.type;
    }
    backend_->setHandCursor(true);
    backend_->setHandCursor(false);
    const DisplayState now = backend_->applyDisplayState(DisplayState::Normal);
    EXPECT_EQ(now, DisplayState::Normal);
}

TEST(WindowBackendErrors, MissingArtPageGivesNoBackendAndAClearMessage) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    Atlas atlas;
    atlas.pages = {{(tempDir() / "absent" / "page0.png").string(), 64, 16}};
    std::string error;
    EXPECT_EQ(createSdlBackend(BackendOptions{}, atlas, error), nullptr);
    EXPECT_NE(error.find("page0.png"), std::string::npos) << error;
}

}  // namespace
