#include "app/session.h"

#include <iostream>
#include <random>

#include "tracks/track_table.h"

namespace app {

namespace {

constexpr int kMaxFramesPerPass = 4;  // a stall must not spiral
// A headless run waiting for --until gives up after this many frames (20 minutes of game time).
constexpr long kUntilFrameLimit = 30L * 60 * 20;

}  // namespace

std::unique_ptr<Session> Session::create(const game::CommandLine& options, const std::string& artDir,
                                         const std::string& soundDir, std::string& error) {
    std::unique_ptr<Session> s(new Session(options));
    auto clips = platform::ClipLibrary::load(artDir, error);
    if (!clips) return nullptr;
    s->clips_ = std::make_shared<platform::ClipLibrary>(std::move(*clips));

    if (options.scriptFile) {
        s->script_ = game::loadInputScript(*options.scriptFile);
        if (!s->script_.ok()) {
            error = "usage: --script " + *options.scriptFile + ": " + s->script_.error;
            return nullptr;
        }
    }

    if (options.headless) {
        s->backend_ = platform::createHeadlessBackend(s->clips_->atlas());
    } else {
        platform::BackendOptions backendOptions;
        backendOptions.fullScreen = options.fullScreen.value_or(false);
        s->backend_ = platform::createSdlBackend(backendOptions, s->clips_->atlas(), error);
        if (!s->backend_) return nullptr;
    }
    // Headless runs are silent; a window run plays through the audio device when one opens.
    if (!options.headless) {
        std::string audioError;
        s->audio_ = platform::createSdlAudio(game::buildSoundBank(soundDir), audioError);
        if (!s->audio_) std::cerr << "motorcycle: no sound: " << audioError << "\n";
    }
    if (!s->audio_) s->audio_ = std::make_unique<platform::SilentAudio>();
    const auto clockMode = options.headless ? platform::Clock::Mode::Virtual : platform::Clock::Mode::Real;
    s->runtime_ = std::make_unique<platform::Runtime>(clockMode, s->clips_, options.seed.value_or(std::random_device{}()));
    if (options.fullScreen) s->runtime_->stage().setDisplayState(*options.fullScreen ? platform::DisplayState::FullScreen : platform::DisplayState::Normal);
    s->game_ = std::make_unique<game::Game>(*s->runtime_, *s->audio_, s->ads_);
    game::Game& g = *s->game_;
    g.setPadRumble(s->backend_.get());

    g.loadCareer(options.saveDir.value_or(platform::defaultSaveDir()));

    // Until the menus exist every run goes into a race: --race SLOT, or the last track chosen.
    // --race skips the first-race help, as if it had been seen.
    if (options.raceSlot) {
        g.track.currentTrack = *options.raceSlot;
        g.career.firstRaceHelpPending = false;
    } else if (!g.progress.unlockedTracks[static_cast<std::size_t>(g.track.currentTrack - 1)]) {
        // The last chosen track is still locked (a new career's default): race the first open one.
        for (std::size_t i = 0; i < g.progress.unlockedTracks.size(); ++i)
            if (g.progress.unlockedTracks[i]) {
                g.track.currentTrack = static_cast<int>(i) + 1;
                break;
            }
    }
    if (options.betKind) {
        const game::TrackRow& row = game::trackTable()[static_cast<std::size_t>(g.track.currentTrack - 1)];
        if (row.rival.empty()) {
            error = "usage: --bet: track " + std::to_string(g.track.currentTrack) + " has no rival to bet against";
            return nullptr;
        }
        g.bet.betRival = std::string(row.rival);
        g.bet.betAmount = game::wholeNumber(row.bet) * (*options.betKind == "double" ? 2 : 1);
    }
    g.loadTrack();
    if (options.autopilot) s->autopilot_.emplace(*s->game_);
    return s;
}

Session::~Session() {
    game_.reset();  // the game lets go of the stage before the runtime goes
}

void Session::deliver(const platform::InputEvent& e) {
    platform::Stage& stage = runtime_->stage();
    using Kind = platform::InputEvent::Kind;
    switch (e.kind) {
        case Kind::PointerDown: stage.pointerDown(e.stage); break;
        case Kind::PointerUp: stage.pointerUp(e.stage); break;
        case Kind::PointerMove: stage.pointerMove(e.stage); break;
        case Kind::KeyDown: stage.keyDown(e.keyCode); break;
        case Kind::KeyUp: stage.keyUp(e.keyCode); break;
        case Kind::AppKey:
            // The phone's back key quits unless the game takes it; the menu key has no default.
            if (stage.appKey(e.appKey) && e.appKey == platform::AppKey::Back) quit_ = true;
            break;
        case Kind::Activate: stage.activate(); break;
        case Kind::Deactivate: stage.deactivate(); break;
        case Kind::Quit: quit_ = true; break;
        case Kind::FingerDown: stage.fingerDown(e.fingerId, e.stage); break;
        case Kind::FingerMove: stage.fingerMove(e.fingerId, e.stage); break;
        case Kind::FingerUp: stage.fingerUp(e.fingerId, e.stage); break;
        case Kind::PadAdded: stage.padAdded(e.padId); break;
        case Kind::PadRemoved: stage.padRemoved(e.padId); break;
        case Kind::PadChange: stage.padChange(e.padId, e.padControl, e.padValue); break;
        case Kind::ScriptedPad: {
            std::string error;
            if (backend_->setScriptedPad(e.padControl, e.padValue, error)) {
                scriptedPadMoved_ = true;
            } else if (!scriptedPadFailed_) {
                std::cerr << "motorcycle: " << error << "\n";
                scriptedPadFailed_ = true;
                exitCode_ = 1;
            }
            break;
        }
    }
}

void Session::frame() {
    const long number = static_cast<long>(runtime_->clock().frames()) + 1;
    while (nextScripted_ < script_.events.size() && script_.events[nextScripted_].frame <= number)
        deliver(script_.events[nextScripted_++].event);
    // What the script did to the stand-in controller comes back through the controller code now,
    // in the frame the script names.
    if (scriptedPadMoved_) {
        scriptedPadMoved_ = false;
        padInput_.clear();
        backend_->pollInput(padInput_);
        for (const auto& e : padInput_) deliver(e);
    }
    if (autopilot_) autopilot_->drive(runtime_->stage());
    try {
        runtime_->step();
    } catch (const std::exception& e) {
        // A fault in one frame's handlers (art missing a class, say) is reported, and the game
        // goes on with the next frame rather than closing on the player.
        std::cerr << "motorcycle: frame " << number << ": " << e.what() << "\n";
        exitCode_ = 1;
    }

    for (const auto& [at, path] : options_.screenshotsAt)
        if (at == number) screenshot(path);
    if (options_.untilField && game_->stateField(*options_.untilField) == options_.untilValue) untilReached_ = true;
}

bool Session::finished() const {
    if (quit_ || untilReached_) return true;
    const long frames = static_cast<long>(runtime_->clock().frames());
    if (options_.headless && options_.untilField && !options_.frames && frames >= kUntilFrameLimit) return true;
    return options_.frames && frames >= *options_.frames;
}

bool Session::screenshot(const std::string& path) {
    drawBuilder_.build(runtime_->stage(), drawList_);
    std::string error;
    if (backend_->writeScreenshot(drawList_, runtime_->stage(), path, error)) return true;
    std::cerr << "motorcycle: screenshot " << path << ": " << error << "\n";
    exitCode_ = 1;
    return false;
}

int Session::run() {
    platform::Stage& stage = runtime_->stage();
    if (options_.headless) {
        // As fast as possible on the virtual clock; a run without a stop condition is one frame.
        const bool bounded = options_.frames || options_.untilField;
        do frame();
        while (bounded && !finished());
    } else {
        const double frameMs = platform::Clock::kFrameMs;
        double last = runtime_->clock().nowMs();
        double owed = 0;
        while (!finished()) {
            input_.clear();
            backend_->pollInput(input_);
            for (const auto& e : input_) deliver(e);
            const double now = runtime_->clock().nowMs();
            owed += now - last;
            last = now;
            int steps = 0;
            while (owed >= frameMs && steps < kMaxFramesPerPass && !finished()) {
                frame();
                owed -= frameMs;
                ++steps;
            }
            if (steps == kMaxFramesPerPass) owed = 0;
            const platform::DisplayState state = backend_->applyDisplayState(stage.requestedDisplayState());
            stage.displayStateChanged(state);
            backend_->setHandCursor(stage.handCursorShown());
            drawBuilder_.build(stage, drawList_);
            backend_->present(drawList_, stage);  // waits for the display refresh (vsync)
        }
    }
    if (options_.untilField && !untilReached_) {
        std::cerr << "motorcycle: --until " << *options_.untilField << "=" << options_.untilValue << " not reached\n";
        exitCode_ = 1;
    }
    if (options_.screenshotFile) screenshot(*options_.screenshotFile);
    if (options_.dumpState) std::cout << game_->stateDump() << std::endl;
    return exitCode_;
}

}  // namespace app
