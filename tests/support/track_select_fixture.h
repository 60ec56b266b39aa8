#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "career/track_buttons.h"
#include "platform/display/text_field.h"
#include "support/race_fixture.h"

namespace test {

// A game with its career loaded from a fresh save folder, on the virtual clock, that a test takes
// to the track-selection screen and works with the pointer as a player does.
struct SelectFixture {
    std::filesystem::path saveDir = makeSaveDir();
    platform::Runtime runtime{platform::Clock::Mode::Virtual, gameArt(), 7};
    platform::SilentAudio audio;
    RecordingAdService ads;
    std::unique_ptr<game::Game> game;

    SelectFixture() { start(); }
    ~SelectFixture() {
        game.reset();
        std::error_code ec;
        std::filesystem::remove_all(saveDir, ec);
    }

    // A start of the program on the same save folder (the old game goes first).
    void start() {
        game.reset();
        game = std::make_unique<game::Game>(runtime, audio, ads);
        game->startWithoutMenus();
        game->loadCareer(saveDir.string());
    }

    // The screen built and entered; with `wait`, stepped until it takes input.
    void enter(bool full = false, bool wait = true) {
        game->buildTrackSelect();
        if (full) game->enterTrackSelectFull();
        else game->enterTrackSelectQuick();
        if (wait) step(full ? 85 : 30);
    }

    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) runtime.step();
    }

    game::Game& g() { return *game; }
    platform::Stage& stage() { return runtime.stage(); }
    game::TrackSelectScreen& screen() { return *game->trackSelect; }

    // A child of the screen by a path of names ("betPanel/accept_btn"); fails the test when missing.
    std::shared_ptr<platform::DisplayObject> at(std::string_view path) {
        auto o = game->trackSelect ? game->trackSelect->clip->findByPath(path) : nullptr;
        EXPECT_TRUE(o) << "no " << path << " on the selection screen";
        return o;
    }
    std::string text(std::string_view path) {
        auto field = std::dynamic_pointer_cast<platform::TextField>(at(path));
        return field ? field->text() : "<no text " + std::string(path) + ">";
    }
    std::shared_ptr<platform::DisplayObject> button(int slot) { return at(game::kTrackButtons[slot - 1].name); }
    std::shared_ptr<platform::DisplayObject> hitArea(int slot) { return at(std::string(game::kTrackButtons[slot - 1].name) + "/B"); }

    // A stage point where the pointer reaches `o` (or one of its pieces); nullopt when nowhere in
    // its bounds does.
    std::optional<platform::Point> pointOn(const std::shared_ptr<platform::DisplayObject>& o) {
        if (!o) return std::nullopt;
        const platform::Rect r = o->bounds(nullptr);
        for (int iy = 1; iy < 12; ++iy)
            for (int ix = 1; ix < 12; ++ix) {
                const platform::Point p{r.x + r.width * ix / 12, r.y + r.height * iy / 12};
                for (platform::DisplayObject* t = stage().pointerTarget(p); t; t = t->parent())
                    if (t == o.get()) return p;
            }
        return std::nullopt;
    }
    // Moves the pointer onto `o` (a hover); false when it cannot be reached.
    bool hover(const std::shared_ptr<platform::DisplayObject>& o, bool touch = false) {
        const auto p = pointOn(o);
        if (p) stage().pointerMove(*p, touch);
        return p.has_value();
    }
    // Presses and releases on `o`; false when it cannot be reached. Waits first, as a player's
    // next click would, while a panel that has just closed lets no press through.
    bool click(const std::shared_ptr<platform::DisplayObject>& o, bool touch = false) {
        waitOutPressHold();
        const auto p = pointOn(o);
        if (!p) return false;
        stage().pointerDown(*p, touch);
        stage().pointerUp(*p, touch);
        return true;
    }
    bool click(std::string_view path) { return click(at(path)); }
    void waitOutPressHold() {
        for (int i = 0; i < 60 && stage().pressesHeld(); ++i) step();
    }
    // The pointer off every track button (the corner of the stage).
    void moveAway() { stage().pointerMove({636, 476}); }
    // How many times a cue was played.
    int played(std::string_view cue) const {
        int n = 0;
        for (const auto& p : audio.played()) n += p.cue == cue;
        return n;
    }

private:
    static std::filesystem::path makeSaveDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "motorcycle-select-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("no temporary folder");
        return pattern;
    }
};

}  // namespace test
