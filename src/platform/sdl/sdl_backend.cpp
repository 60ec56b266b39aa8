#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

#include "platform/input/touch_pointers.h"
#include "platform/render/backend.h"
#include "platform/render/stage_view.h"
#include "platform/sdl/key_codes.h"
#include "platform/sdl/offscreen_target.h"
#include "platform/sdl/renderer.h"
#include "platform/sdl/sdl_handles.h"
#include "platform/sdl/sdl_pads.h"
#include "platform/text/quote_for_line.h"

namespace platform {

namespace {

constexpr int kWindowWidth = 960;
constexpr int kWindowHeight = 720;

// Why no window opens when SDL found no display: none named, or the one(s) named unreachable.
std::string noDisplayMessage() {
    std::string named;
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY"})
        if (const char* display = std::getenv(variable); display != nullptr && display[0] != '\0')
            named += (named.empty() ? "" : " or ") + quoteForLine(display) + " (" + variable + ")";
    if (named.empty())
        return "there is no display to open a window on (no DISPLAY or WAYLAND_DISPLAY); use --headless to run without one";
    return "cannot reach the display " + named + " to open a window on; use --headless to run without one";
}

// SDL's video and event subsystems for the lifetime of one backend (SDL counts the starts).
class VideoSubsystem {
public:
    bool start(std::string& error) {
        // Closing the window comes as its own event (a question may follow); SDL_QUIT is then
        // only the system's request to end, from a signal or the session closing.
        SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            error = std::string("cannot start SDL video: ") + SDL_GetError();
            return false;
        }
        started_ = true;
        return true;
    }
    ~VideoSubsystem() {
        if (started_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }

private:
    bool started_ = false;
};

// A resizable window (or desktop full screen) with an accelerated, vsynced renderer, falling back
// to SDL's software renderer. The stage fills the whole window.
class SdlBackend final : public Backend {
public:
    static std::unique_ptr<SdlBackend> create(const BackendOptions& options, PageArt art, std::string& error);

    void pollInput(std::vector<InputEvent>& out) override;
    bool takeDamage() override { return std::exchange(damaged_, false); }
    void waitForInput(double ms) override;
    void loadAhead(std::vector<int>& imageIds, double budgetMs) override {
        if (!imageIds.empty()) renderer_->queuePages(imageIds);
        imageIds.clear();
        renderer_->loadQueued(budgetMs);
    }
    void present(const DrawList& list, const Stage& stage) override;
    Size outputSize() const override {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(sdl_.get(), &w, &h);
        return {static_cast<double>(w), static_cast<double>(h)};
    }
    DisplayState applyDisplayState(DisplayState wanted) override;
    bool writeScreenshot(const DrawList& list, const Stage& stage, const std::string& path,
                         std::string& error) override;
    void setHandCursor(bool hand) override;
    bool setScriptedPad(PadControl control, double value, std::string& error) override {
        return pads_.setStandIn(control, value, error);
    }
    void rumble(int padId, double strength, int milliseconds) override { pads_.rumble(padId, strength, milliseconds); }
    void preparePage(int page) override { renderer_->preparePage(page); }
    void releaseUndrawnArt() override { renderer_->releaseUndrawnAfterNextDraw(); }
    bool headless() const override { return false; }
    double refreshIntervalMs() const override {
        SDL_DisplayMode mode{};
        if (SDL_GetWindowDisplayMode(window_.get(), &mode) == 0 && mode.refresh_rate > 0) return 1000.0 / mode.refresh_rate;
        return Backend::refreshIntervalMs();
    }

private:
    explicit SdlBackend(PageArt art) : art_(std::move(art)) {}
    bool open(const BackendOptions& options, std::string& error);
    void translate(const SDL_Event& event, std::vector<InputEvent>& out);
    // A window position (in window coordinates, not pixels) to stage coordinates.
    Point stagePoint(double windowX, double windowY) const;
    DisplayState currentState() const;

    // Declaration order is teardown order reversed: textures go before their renderer, the
    // renderer before its window, and SDL video stops last.
    VideoSubsystem video_;
    SdlPads pads_{false};
    WindowHandle window_;
    RendererHandle sdl_;
    CursorHandle arrowCursor_;
    CursorHandle handCursor_;
    PageArt art_;
    std::unique_ptr<Renderer> renderer_;
    std::unique_ptr<OffscreenTarget> screenshotFallback_;

    Rect shown_{0, 0, Stage::kWidth, Stage::kHeight};  // part of the stage the window shows
    bool damaged_ = true;  // nothing drawn yet
    bool handShown_ = false;
    TouchPointers touchPointers_;
};

std::unique_ptr<SdlBackend> SdlBackend::create(const BackendOptions& options, PageArt art, std::string& error) {
    std::unique_ptr<SdlBackend> backend(new SdlBackend(std::move(art)));
    if (!backend->open(options, error)) return nullptr;
    return backend;
}

bool SdlBackend::open(const BackendOptions& options, std::string& error) {
    // A click that focuses the window also presses what is under it.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    // SDL_VIDEODRIVER (or the hint) names a driver the user chose; without one SDL picks, and
    // with no display at all it settles on a driver that shows nothing.
    const char* chosen = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    const bool driverChosen = chosen != nullptr && chosen[0] != '\0';
    if (!video_.start(error)) return false;
    if (const char* driver = SDL_GetCurrentVideoDriver();
        !driverChosen && driver != nullptr && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) {
        error = noDisplayMessage();
        return false;
    }
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullScreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_.reset(SDL_CreateWindow(options.windowTitle.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   kWindowWidth, kWindowHeight, flags));
    if (!window_) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return false;
    }
    // Smaller than the stage, its text and buttons would go below a readable size.
    SDL_SetWindowMinimumSize(window_.get(), static_cast<int>(Stage::kWidth), static_cast<int>(Stage::kHeight));
    // The same picture as the desktop entry's icon; without it the window still opens.
    if (!options.windowIcon.empty()) {
        if (SurfaceHandle icon{IMG_Load(options.windowIcon.c_str())})
            SDL_SetWindowIcon(window_.get(), icon.get());
        else
            std::fprintf(stderr, "display: no window icon: %s\n", IMG_GetError());
    }
    sdl_.reset(SDL_CreateRenderer(window_.get(), -1,
                                  SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC | SDL_RENDERER_TARGETTEXTURE));
    if (!sdl_) {
        std::fprintf(stderr, "display: no accelerated renderer (%s); drawing in software\n", SDL_GetError());
        sdl_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_SOFTWARE));
    }
    if (!sdl_) {
        error = std::string("cannot make a renderer for the window: ") + SDL_GetError();
        return false;
    }
    renderer_ = Renderer::create(sdl_.get(), art_, error);
    if (!renderer_) return false;
    // Without controller support the game is still played by keyboard, mouse and touch.
    if (std::string padError; !pads_.start(padError)) std::fprintf(stderr, "%s\n", padError.c_str());
    // The window shows its background at once, not whatever was on the screen, while the game
    // sets up its first frame.
    SDL_SetRenderDrawColor(sdl_.get(), 0, 0, 0, 255);
    SDL_RenderClear(sdl_.get());
    SDL_RenderPresent(sdl_.get());
    SDL_StopTextInput();  // the game reads keys, not text: no input-method window
    arrowCursor_.reset(SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW));
    handCursor_.reset(SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_HAND));
    return true;
}

Point SdlBackend::stagePoint(double windowX, double windowY) const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_.get(), &w, &h);
    return outputToStage({windowX, windowY}, w, h, shown_);
}

void SdlBackend::pollInput(std::vector<InputEvent>& out) {
    pads_.takePending(out);
    SDL_Event event;
    while (SDL_PollEvent(&event))
        if (!pads_.translate(event, out)) translate(event, out);
}

void SdlBackend::waitForInput(double ms) {
    if (ms <= 0) return;
    // Whole milliseconds, rounded up: waking a little late costs less than spinning.
    SDL_WaitEventTimeout(nullptr, static_cast<int>(std::ceil(ms)));
}

void SdlBackend::translate(const SDL_Event& event, std::vector<InputEvent>& out) {
    using Kind = InputEvent::Kind;
    const auto pointer = [&](Kind kind, double x, double y, bool touch = false) {
        out.push_back({kind, stagePoint(x, y), 0, AppKey::None, touch});
    };
    const auto simple = [&](Kind kind) {
        InputEvent e;
        e.kind = kind;
        out.push_back(e);
    };
    int windowW = 0, windowH = 0;
    switch (event.type) {
        // Touches come as finger events; SDL's mouse copies of them would press twice.
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) return;
            pointer(event.type == SDL_MOUSEBUTTONDOWN ? Kind::PointerDown : Kind::PointerUp, event.button.x,
                    event.button.y);
            return;
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID) return;
            pointer(Kind::PointerMove, event.motion.x, event.motion.y);
            return;
        // Finger positions are normalised to the window.
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const SDL_TouchFingerEvent& f = event.tfinger;
            SDL_GetWindowSize(window_.get(), &windowW, &windowH);
            using Phase = TouchPointers::Phase;
            const Phase phase = event.type == SDL_FINGERDOWN ? Phase::Down : event.type == SDL_FINGERUP ? Phase::Up : Phase::Move;
            touchPointers_.finger(phase, static_cast<std::int64_t>(f.fingerId), stagePoint(f.x * windowW, f.y * windowH), out);
            return;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            if (event.key.repeat) return;  // the game sees one down per press
            const SDL_Keycode key = event.key.keysym.sym;
            if (const AppKey app = appKeyFor(key); app != AppKey::None) {
                if (event.type == SDL_KEYDOWN) {
                    InputEvent e;
                    e.kind = Kind::AppKey;
                    e.appKey = app;
                    out.push_back(e);
                }
                return;
            }
            if (const int code = gameKeyCode(key); code != 0) {
                InputEvent e;
                e.kind = event.type == SDL_KEYDOWN ? Kind::KeyDown : Kind::KeyUp;
                e.keyCode = code;
                out.push_back(e);
            }
            return;
        }
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_EXPOSED:
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                case SDL_WINDOWEVENT_RESIZED:
                case SDL_WINDOWEVENT_SIZE_CHANGED: damaged_ = true; break;
                default: break;
            }
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) simple(Kind::Activate);
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) simple(Kind::Deactivate);
            if (event.window.event == SDL_WINDOWEVENT_CLOSE) simple(Kind::Quit);
            return;
        case SDL_APP_DIDENTERFOREGROUND: simple(Kind::Activate); return;
        case SDL_APP_WILLENTERBACKGROUND: simple(Kind::Deactivate); return;
        case SDL_QUIT: simple(Kind::Terminate); return;
        default: return;
    }
}

void SdlBackend::present(const DrawList& list, const Stage& stage) {
    SDL_SetRenderTarget(sdl_.get(), nullptr);
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(sdl_.get(), &w, &h);
    shown_ = shownStageRect(stage, w, h);
    renderer_->clearAndDraw(list, stageToOutput(w, h, shown_), stage.quality());
    SDL_RenderPresent(sdl_.get());
}

DisplayState SdlBackend::currentState() const {
    return (SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_FULLSCREEN) != 0 ? DisplayState::FullScreen
                                                                            : DisplayState::Normal;
}

DisplayState SdlBackend::applyDisplayState(DisplayState wanted) {
    if (wanted == currentState()) return wanted;
    const Uint32 flags = wanted == DisplayState::FullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0;
    if (SDL_SetWindowFullscreen(window_.get(), flags) != 0)
        std::fprintf(stderr, "display: cannot change full screen: %s\n", SDL_GetError());
    damaged_ = true;
    return currentState();
}

bool SdlBackend::writeScreenshot(const DrawList& list, const Stage& stage, const std::string& path,
                                 std::string& error) {
    // Draw into a 640x480 target texture of the window's renderer, so the loaded art serves.
    constexpr int w = OffscreenTarget::kWidth, h = OffscreenTarget::kHeight;
    TextureHandle target{SDL_CreateTexture(sdl_.get(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h)};
    if (target && SDL_SetRenderTarget(sdl_.get(), target.get()) == 0) {
        renderer_->clearAndDraw(list, Affine{}, stage.quality());
        const bool saved = saveTargetAsPng(sdl_.get(), w, h, path, error);
        SDL_SetRenderTarget(sdl_.get(), nullptr);
        return saved;
    }
    // No render targets on this renderer: draw in software with a second copy of the art.
    if (!screenshotFallback_) screenshotFallback_ = OffscreenTarget::create(art_, error);
    if (!screenshotFallback_) return false;
    screenshotFallback_->render(list, stage.quality());
    return screenshotFallback_->savePng(path, error);
}

void SdlBackend::setHandCursor(bool hand) {
    if (hand == handShown_) return;
    handShown_ = hand;
    SDL_Cursor* cursor = hand ? handCursor_.get() : arrowCursor_.get();
    if (cursor) SDL_SetCursor(cursor);
}

}  // namespace

std::unique_ptr<Backend> createSdlBackend(const BackendOptions& options, const Atlas& atlas, std::string& error) {
    return SdlBackend::create(options, PageArt::fromAtlas(atlas), error);
}

}  // namespace platform
