#include "app/session.h"

#include <algorithm>
#include <ctime>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <random>
#include <span>

#include "career/money.h"
#include "platform/anim/frame_pacer.h"
#include "platform/anim/present_clock.h"
#include "platform/render/stage_view.h"
#include "platform/text/quote_for_line.h"
#include "tracks/track_table.h"

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>

#include "platform/web/web_audio.h"
#include "platform/web/web_backend.h"
#include "platform/web/web_downloads.h"
#endif

namespace app {

namespace {

// Art asked for ahead of its first draw loads for about this long per pass of the window's loop.
constexpr double kLoadAheadMsPerPass = 6;

// Addresses of outside pages come from the environment; without them the buttons are hidden.
game::ShellConfig shellConfig(const game::CommandLine& options) {
    game::ShellConfig config;
    config.saveDir = options.saveDir.value_or(platform::defaultSaveDir());
    if (const char* url = std::getenv("MOTORCYCLE_SPONSOR_URL")) config.sponsorPageUrl = url;
    if (const char* url = std::getenv("MOTORCYCLE_PROMO_URL")) config.promoPageUrl = url;
#if !defined(__EMSCRIPTEN__)
    config.canQuit = true;  // a page in a browser cannot close itself
#endif
    return config;
}

// A headless run waiting for --until gives up after this many frames (20 minutes of game time).
constexpr long kUntilFrameLimit = 30L * 60 * 20;

}  // namespace

std::unique_ptr<Session> Session::create(const game::CommandLine& options, const DataFiles& data, std::string& error) {
    const std::string& artDir = data.artDir;
    const std::string& soundDir = data.soundDir;
    std::unique_ptr<Session> s(new Session(options));
    // The stand-in advertising service's lines are a developer's: only --verbose shows them.
    s->ads_ = platform::LocalAdService(options.verbose ? &std::cerr : nullptr);
#if defined(__EMSCRIPTEN__)
    // The page fetches the atlas pages when they are first needed.
    auto clips = platform::ClipLibrary::load(artDir, error, platform::PageFiles::Later);
#else
    auto clips = platform::ClipLibrary::load(artDir, error);
#endif
    if (!clips) return nullptr;
    s->clips_ = std::make_shared<platform::ClipLibrary>(std::move(*clips));

    if (options.scriptFile) {
        s->scriptInput_ = game::loadInputScript(*options.scriptFile);
        if (!s->scriptInput_.ok()) {
            error = "usage: --script " + platform::quoteForLine(*options.scriptFile) + ": " + s->scriptInput_.error;
            return nullptr;
        }
    }

#if defined(__EMSCRIPTEN__)
    // The browser has one device: the page's canvas, its input and its audio. The canvas's side
    // opens last (below).
    std::string audioError;
    s->audio_ = platform::createWebAudio(game::buildSoundBank(soundDir, game::SoundParts::None), audioError);
    if (!s->audio_) std::cerr << "motorcycle: no sound: " << audioError << "\n";
#else
    if (options.headless) {
        const auto [width, height] = options.outputSize.value_or(std::pair{640, 480});
        s->backend_ = platform::createHeadlessBackend(s->clips_->atlas(), {static_cast<double>(width), static_cast<double>(height)});
    } else {
        platform::BackendOptions backendOptions;
        backendOptions.fullScreen = options.fullScreen.value_or(false);
        backendOptions.windowIcon = data.windowIcon;
        s->backend_ = platform::createSdlBackend(backendOptions, s->clips_->atlas(), error);
        if (!s->backend_) return nullptr;
    }
    // Headless runs are silent; a window run plays through the audio device when one opens. The
    // device starts empty: its cues are made and loaded while the preloader shows.
    if (!options.headless) {
        std::string audioError;
        s->audio_ = platform::createSdlAudio(game::buildSoundBank(soundDir, game::SoundParts::None), audioError);
        if (!s->audio_) std::cerr << "motorcycle: no sound: " << audioError << "\n";
    }
#endif
    const bool deviceOpen = s->audio_ != nullptr;
    if (!s->audio_) s->audio_ = std::make_unique<platform::SilentAudio>();
    const auto clockMode = options.headless ? platform::Clock::Mode::Virtual : platform::Clock::Mode::Real;
    s->runtime_ = std::make_unique<platform::Runtime>(clockMode, s->clips_, options.seed.value_or(std::random_device{}()));
#if defined(__EMSCRIPTEN__)
    s->runtime_->setDownloads(platform::createWebDownloads());
#endif
    s->queuePackage(deviceOpen ? soundDir : std::optional<std::string>{});
    if (options.fullScreen) s->runtime_->stage().setDisplayState(*options.fullScreen ? platform::DisplayState::FullScreen : platform::DisplayState::Normal);
    s->game_ = std::make_unique<game::Game>(*s->runtime_, *s->audio_, s->ads_);
    game::Game& g = *s->game_;
    g.config = shellConfig(options);
    g.config.soundDir = soundDir;

    if (options.untilField && !g.hasStateField(*options.untilField)) {
        error = "usage: --until: the state dump has no field " + platform::quoteForLine(*options.untilField);
        return nullptr;
    }
    for (const game::ScriptedInput& line : s->scriptInput_.events)
        if (line.action == game::ScriptedInput::Action::Wait && !g.hasStateField(line.name)) {
            error = "usage: --script line " + std::to_string(line.line) + ": the state dump has no field " + platform::quoteForLine(line.name);
            return nullptr;
        }
    s->script_ = game::ScriptRunner(std::move(s->scriptInput_));

    if (options.raceSlot) {
        // Straight into a race, as if the menus had chosen it and its first-race help been seen.
        g.startWithoutMenus();
        g.loadCareer(g.config.saveDir);
        g.track.currentTrack = *options.raceSlot;
        g.career.firstRaceHelpPending = false;
        if (options.betKind) {
            const game::TrackRow& row = game::trackTable()[static_cast<std::size_t>(g.track.currentTrack - 1)];
            if (row.rival.empty()) {
                error = "usage: --bet: track " + std::to_string(g.track.currentTrack) + " has no rival to bet against";
                return nullptr;
            }
            // The stake is checked against the money as the bet panel checks it: money never
            // goes below zero, so a stake the money does not cover is refused.
            const int stake = game::wholeNumber(row.bet) * (*options.betKind == "double" ? 2 : 1);
            if (!game::canAfford(g.progress.moneyTotal, stake)) {
                error = "usage: --bet " + *options.betKind + ": the stake " + std::to_string(stake) +
                        " is above the money " + std::to_string(g.progress.moneyTotal);
                return nullptr;
            }
            // The bet holds for this first race only; teardown clears it.
            g.bet.betRival = std::string(row.rival);
            g.bet.betAmount = stake;
        }
        g.loadTrack();
    } else if (options.betKind) {
        error = "usage: --bet needs --race SLOT";
        return nullptr;
    }
    if (options.autopilot) s->autopilot_.emplace(*s->game_);
#if defined(__EMSCRIPTEN__)
    // Opening the display holds the page thread while the browser gets ready to draw (the first
    // time, it starts its GPU process): the files asked for above, the first screens' art and
    // the race's, are fetched meanwhile.
    s->backend_ = platform::createWebBackend(s->clips_->atlas(), artDir, error);
    if (!s->backend_) return nullptr;
#endif
    g.setPadRumble(s->backend_.get());
    return s;
}

void Session::queuePackage(const std::optional<std::string>& soundDir) {
    platform::PackageLoader& loader = runtime_->loader();
    // First the preloader's own pages (its first frame draws from them anyway), then the art of
    // the screens that follow it, so the intro and the menus never wait for a page; then the
    // sounds. A run straight into a race skips those screens: only the transition it opens with
    // loads, and the menus' pages load when the way back first draws them.
    static constexpr std::string_view kPreloaderClasses[] = {"PreloaderScreen"};
    static constexpr std::string_view kFrontDoorClasses[] = {"IntroClip",        "Transition1",      "Transition2",
                                                             "MainMenuScreen",   "InstructionsPanel", "CreditsPanel",
                                                             "TrackSelectScreen"};
    static constexpr std::string_view kRaceOpeningClasses[] = {"Transition1", "Transition2"};
    using Classes = std::span<const std::string_view>;
    std::vector<int> pages = clips_->pagesOf(options_.raceSlot ? Classes(kRaceOpeningClasses) : Classes(kPreloaderClasses));
    // The first screen is shown as soon as its pages are ready, before the jobs behind them run.
    const std::size_t firstScreenPages = pages.size();
    if (!options_.raceSlot)
        for (int page : clips_->pagesOf(kFrontDoorClasses))
            if (std::find(pages.begin(), pages.end(), page) == pages.end()) pages.push_back(page);
    // Pages still to be fetched (in a browser) are asked for together, and each waits in the
    // queue until its file is here.
    platform::Downloads& downloads = runtime_->downloads();
    std::vector<std::string> paths;
    for (int page : pages) paths.push_back(clips_->atlas().pages[static_cast<std::size_t>(page)].path);
    downloads.request(paths);
    using Then = platform::PackageLoader::Then;
    for (std::size_t i = 0; i < pages.size(); ++i) {
        const std::string& path = paths[i];
        std::error_code ec;
        std::uint64_t bytes = std::filesystem::file_size(path, ec);
        if (ec) bytes = downloads.progress(std::span(&path, 1)).total;
        loader.add("art page " + path, bytes, [this, page = pages[i]] { backend_->preparePage(page); },
                   [&downloads, path] { return downloads.here(path); },
                   i + 1 == firstScreenPages ? Then::Show : Then::GoOn);
    }
    if (soundDir)
        game::queueSoundLoading(loader, *audio_, *soundDir,
                                options_.raceSlot ? game::FirstScreen::Race : game::FirstScreen::Menus);
}

Session::~Session() {
    game_.reset();  // the game lets go of the stage before the runtime goes
}

void Session::deliver(const platform::InputEvent& e) {
    platform::Stage& stage = runtime_->stage();
    using Kind = platform::InputEvent::Kind;
    switch (e.kind) {
        case Kind::PointerDown: stage.pointerDown(e.stage, e.touch); break;
        case Kind::PointerUp: stage.pointerUp(e.stage, e.touch); break;
        case Kind::PointerMove: stage.pointerMove(e.stage, e.touch); break;
        case Kind::KeyDown: stage.keyDown(e.keyCode); break;
        case Kind::KeyUp: stage.keyUp(e.keyCode); break;
        case Kind::AppKey:
            // The phone's back key quits unless the game takes it; the menu key has no default.
            if (stage.appKey(e.appKey) && e.appKey == platform::AppKey::Back) quit_ = true;
            break;
        case Kind::Activate: stage.activate(); break;
        case Kind::Deactivate: stage.deactivate(); break;
        // Closing the window ends the program, after a question when a race is on; the system's
        // request to end (SIGTERM, SIGINT, the session closing) is not asked about. Both leave
        // the career as it was last saved, and a race in progress is lost.
        case Kind::Quit:
            if (game_->quitOrAsk()) quit_ = true;
            break;
        case Kind::Terminate: quit_ = true; break;
        case Kind::FingerDown: stage.fingerDown(e.fingerId, e.stage); break;
        case Kind::FingerMove: stage.fingerMove(e.fingerId, e.stage); break;
        case Kind::FingerUp: stage.fingerUp(e.fingerId, e.stage); break;
        case Kind::PadAdded: stage.padAdded(e.padId); break;
        case Kind::PadRemoved: stage.padRemoved(e.padId); break;
        case Kind::PadChange: stage.padChange(e.padId, e.padControl, e.padValue); break;
        case Kind::ScriptedPad: {
            std::string error;
            if (backend_->setScriptedPad(e.padControl, e.padValue, error)) {
                // It comes back through the controller code at once, so that a press and a
                // release on one frame are both seen, in order.
                std::vector<platform::InputEvent> changes;
                backend_->pollInput(changes);
                for (const auto& change : changes) deliver(change);
            } else if (!scriptedPadFailed_) {
                std::cerr << "motorcycle: " << error << "\n";
                scriptedPadFailed_ = true;
                exitCode_ = 1;
            }
            break;
        }
    }
}

void Session::frame(platform::Runtime::Loading loading) {
    const long number = static_cast<long>(runtime_->clock().frames()) + 1;
    if (!script_.beforeFrame(number, *game_, [this](const platform::InputEvent& e) { deliver(e); })) {
        std::cerr << "motorcycle: " << script_.error() << "\n";
        exitCode_ = 3;
        quit_ = true;
        return;
    }
    if (autopilot_) autopilot_->drive(runtime_->stage());
    // The game lays out to the part of the stage the output shows now.
    const platform::Size output = backend_->outputSize();
    runtime_->stage().setVisibleRect(platform::shownStageRect(runtime_->stage(), output.width, output.height));
    try {
        runtime_->step(loading);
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
    if (quit_ || untilReached_ || game_->quitRequested()) return true;
    const long frames = static_cast<long>(runtime_->clock().frames());
    if (options_.headless && options_.untilField && !options_.frames && frames >= kUntilFrameLimit) return true;
    return options_.frames && frames >= *options_.frames;
}

bool Session::screenshot(const std::string& path) {
    drawBuilder_.build(runtime_->stage(), drawList_);
    std::string error;
    if (backend_->writeScreenshot(drawList_, runtime_->stage(), path, error)) return true;
    std::cerr << "motorcycle: screenshot " << platform::quoteForLine(path) << ": " << error << "\n";
    exitCode_ = 1;
    return false;
}

void Session::windowPass() {
    // Steps the frames real time owes, draws only what is new (or what the window lost) and
    // sleeps until the next frame is due, the next present is, or input arrives. The first frame
    // runs at once: the first picture is the game's. With smooth motion a running race is
    // presented at every refresh of the display, drawn between its two latest steps; otherwise
    // (and off the race) once per step.
    platform::Stage& stage = runtime_->stage();
    if (!pacer_) pacer_.emplace(platform::Clock::kFrameMs, runtime_->clock().nowMs());
    if (!motionPacer_) motionPacer_.emplace(backend_->refreshIntervalMs());
    motionPacer_->setRefreshMs(backend_->refreshIntervalMs());
    input_.clear();
    backend_->pollInput(input_);
    stage.setTouchReach(backend_->touchReach());
    for (const auto& e : input_) deliver(e);
    const int due = pacer_->framesDue(runtime_->clock().nowMs());
    int stepped = 0;
    for (; stepped < due && !finished(); ++stepped)
        frame(stepped == 0 ? platform::Runtime::Loading::Do : platform::Runtime::Loading::Skip);
    const platform::DisplayState state = backend_->applyDisplayState(stage.requestedDisplayState());
    stage.displayStateChanged(state);
    backend_->setHandCursor(stage.handCursorShown());
    if (options_.motion) game_->motion.smoothChosen = *options_.motion != "classic";
    const platform::PresentChoice choice =
        platform::choosePresent(*pacer_, *motionPacer_, runtime_->clock().nowMs(), stepped, backend_->takeDamage(),
                                game_->motion.smooth() && game_->canDrawBetweenSteps());
    if (choice.present) present(choice);
    backend_->loadAhead(runtime_->prefetchedImages(), kLoadAheadMsPerPass);
    // After the art asked for ahead is queued, so that art stays.
    if (runtime_->takeScreensSwapped()) backend_->releaseUndrawnArt();
    backend_->waitForInput(platform::msUntilNextPass(*pacer_, *motionPacer_, runtime_->clock().nowMs(), choice.betweenSteps));
}

void Session::present(const platform::PresentChoice& choice) {
    platform::Stage& stage = runtime_->stage();
    const double startMs = runtime_->clock().nowMs();
    // The cost of a present is the processor time it takes (presentClockMs says whose), not the
    // time it waits for the display.
    const double costStartMs = platform::presentClockMs();
    {
        // The posed picture is held until it is presented (text items are read from their fields).
        const game::BetweenStepsPicture posed = game_->poseForPresent(choice.betweenSteps, choice.fraction);
        drawBuilder_.build(stage, drawList_);
        backend_->present(drawList_, stage);
    }
    motionPacer_->presented(startMs, platform::presentClockMs() - costStartMs);
    game_->setMotionTooSlow(!motionPacer_->keepsUp() && options_.motion != "smooth-always");
}

int Session::run() {
    if (options_.headless) {
        // As fast as possible on the virtual clock; a run without a stop condition is one frame.
        const bool bounded = options_.frames || options_.untilField;
        do frame();
        while (bounded && !finished());
    } else {
        while (!finished()) windowPass();
    }
    return endRun();
}

#if defined(__EMSCRIPTEN__)
void Session::runInBrowser(std::unique_ptr<Session> session) {
    // The browser calls each pass at its display refresh. From here the loop owns the session:
    // main() returns (the runtime stays), and the pass that ends the run deletes it.
    emscripten_set_main_loop_arg(
        [](void* arg) {
            auto& s = *static_cast<Session*>(arg);
            const double start = emscripten_get_now();
            s.windowPass();
            // The page keeps the time of each pass and may ask for the state dump (its tests
            // do), which is handed over between passes.
            if (EM_ASM_INT({ return Module.afterPass($0); }, emscripten_get_now() - start)) {
                const std::string dump = s.game_->stateDump();
                EM_ASM({ Module.stateWanted = false; Module.onState(UTF8ToString($0)); }, dump.c_str());
            }
            if (s.finished()) {
                emscripten_cancel_main_loop();
                const std::unique_ptr<Session> ended(&s);  // the loop's session goes with this pass
                const int code = s.endRun();
                EM_ASM({ if (Module.onRunEnded) Module.onRunEnded($0); }, code);
            }
        },
        session.release(), 0, false);
}
#endif

int Session::endRun() {
    const long lastFrame = static_cast<long>(runtime_->clock().frames());
    // A hold still pending explains the rest (an --until not reached, say): its line alone.
    if (const std::string pending = script_.pendingAtEnd(lastFrame); !pending.empty()) {
        std::cerr << "motorcycle: " << pending << "\n";
        exitCode_ = 3;
    } else if (options_.untilField && !untilReached_) {
        std::cerr << "motorcycle: --until " << platform::quoteForLine(*options_.untilField + "=" + options_.untilValue)
                  << " not reached\n";
        exitCode_ = 1;
    }
    for (const auto& [at, path] : options_.screenshotsAt)
        if (at > lastFrame) {
            std::cerr << "motorcycle: --screenshot-at " << at << " " << platform::quoteForLine(path)
                      << ": the run ended at frame " << lastFrame << ", before it\n";
            if (exitCode_ == 0) exitCode_ = 2;
        }
    if (options_.screenshotFile) screenshot(*options_.screenshotFile);
    if (options_.dumpState) std::cout << game_->stateDump() << std::endl;
    return exitCode_;
}

}  // namespace app
