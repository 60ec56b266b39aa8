#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/assets/clip_library.h"
#include "platform/media/audio.h"
#include "platform/runtime.h"
#include "shell/game.h"
#include "support/game_printers.h"
#include "support/recording_ad_service.h"

namespace test {

// The game's compiled art, loaded once for the whole test program.
inline std::shared_ptr<const platform::ClipLibrary> gameArt() {
    static std::shared_ptr<const platform::ClipLibrary> library = [] {
        std::string error;
        auto loaded = platform::ClipLibrary::load(GAME_ART_DIR, error);
        if (!loaded) throw std::runtime_error("game art: " + error);
        return std::make_shared<const platform::ClipLibrary>(std::move(*loaded));
    }();
    return library;
}

// A game on the virtual clock with silent audio and a race scene built for a slot; `codes` may
// replace the slot's track with a test track.
struct RaceFixture {
    platform::Runtime runtime{platform::Clock::Mode::Virtual, gameArt(), 7};
    platform::SilentAudio audio;
    RecordingAdService ads;
    std::unique_ptr<game::Game> game = std::make_unique<game::Game>(runtime, audio, ads);
    std::vector<int> codes;

    explicit RaceFixture(int slot = 11) { build(slot); }
    RaceFixture(int slot, std::vector<int> testCodes) : codes(std::move(testCodes)) { build(slot); }

    // Builds the scene directly, as the transition's swap does; the countdown is running.
    void build(int slot) {
        game->startWithoutMenus();
        game->track.currentTrack = slot;
        game->career.firstRaceHelpPending = false;
        game->loadTrackData();
        if (!codes.empty()) game->track.trackCodes = codes;
        game->setupRace();
    }
    // Ends the countdown at once: the race is on.
    void start() {
        game->countdownTimer.stop();
        game->startRace();
    }
    // One display frame: timers, tweens, clips and the race frame loop.
    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) runtime.step();
    }
    game::Game& g() { return *game; }
    platform::Stage& stage() { return runtime.stage(); }
    // The clips placed in stripLayer this frame whose class is `className`, bottom to top.
    std::vector<std::shared_ptr<platform::DisplayObject>> piecesOf(std::string_view className) const {
        std::vector<std::shared_ptr<platform::DisplayObject>> out;
        for (const auto& c : game->scene.stripLayer->children())
            if (c->className() == className) out.push_back(c);
        return out;
    }
};

}  // namespace test
