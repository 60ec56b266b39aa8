#include "platform/web/web_backend.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cstdio>
#include <string_view>
#include <optional>
#include <utility>

#include "platform/anim/refresh_estimate.h"
#include "platform/assets/atlas.h"
#include "platform/input/touch_pointers.h"
#include "platform/render/stage_view.h"
#include "platform/web/gl_renderer.h"
#include "platform/web/web_input.h"

namespace platform {

namespace {

constexpr const char* kCanvas = "#canvas";
// The drawing buffer follows the canvas's size on screen in device pixels, up to this many
// pixels on its longer side: beyond it the cost grows and the art (2x the stage) shows no more.
constexpr double kMaxBufferSide = 1920;

// The part of the stage the canvas shows, for the page (and its tests) to place stage points.
EM_JS(void, publishShownStage, (double x, double y, double width, double height), {
    Module.shownStage = {x : x, y : y, width : width, height : height};
});

// Every input callback pushes onto the backend's queue; pollInput hands the queue to the game at
// the start of the next pass. Callbacks run between passes, never during one.
class WebBackend final : public Backend {
public:
    static std::unique_ptr<WebBackend> create(const Atlas& atlas, const std::string& glyphDir, std::string& error);
    ~WebBackend() override;

    void pollInput(std::vector<InputEvent>& out) override;
    void present(const DrawList& list, const Stage& stage) override;
    DisplayState applyDisplayState(DisplayState wanted) override;
    bool writeScreenshot(const DrawList& list, const Stage& stage, const std::string& path,
                         std::string& error) override;
    void preparePage(int page) override {
        if (drawing()) renderer_->preparePage(page, pixelsPerUnit());
    }
    void releaseUndrawnArt() override {
        if (drawing()) renderer_->releaseUndrawnAfterNextDraw();
    }
    bool takeDamage() override { return std::exchange(damaged_, false); }
    void loadAhead(std::vector<int>& imageIds, double budgetMs) override {
        if (!drawing()) return;  // kept for the renderer that comes with the context back
        if (!imageIds.empty()) renderer_->queuePages(imageIds, pixelsPerUnit());
        imageIds.clear();
        renderer_->loadQueued(budgetMs);
    }
    // The browser calls each pass at its display's refresh: there is nothing to wait for.
    void waitForInput(double) override {}
    // The browser does not tell its display's rate; the passes it calls come at it.
    double refreshIntervalMs() const override { return refresh_.intervalMs(); }
    // Scripted runs are the desktop program's; a page has no stand-in controller.
    bool setScriptedPad(PadControl, double, std::string& error) override {
        error = "the browser has no stand-in controller for scripted input";
        return false;
    }
    void rumble(int padId, double strength, int milliseconds) override;
    void vibrate(int milliseconds) override;
    void setHandCursor(bool hand) override;
    bool headless() const override { return false; }
    double touchReach() const override {
        // 44 CSS pixels, the least a fingertip hits with ease, at the scale the stage is shown.
        constexpr double kFingertipCss = 44;
        const double cssPerUnit = std::min(cssWidth_ / shown_.width, cssHeight_ / shown_.height);
        return cssPerUnit > 0 ? kFingertipCss / cssPerUnit : 0;
    }
    // The canvas's shape on the page is what matters; its CSS size has it before the first draw.
    Size outputSize() const override { return {cssWidth_, cssHeight_}; }

private:
    WebBackend() = default;
    bool open(const Atlas& atlas, const std::string& glyphDir, std::string& error);
    // A renderer over the art for the context now current; null with `error` set.
    std::unique_ptr<GlRenderer> makeRenderer(std::string& error) const;
    // Whether there is a WebGL context to draw with (none between its loss and its restoring).
    bool drawing() const { return renderer_ && attention_.drawing; }
    // Puts the page event callbacks on this backend, or takes them all off.
    void listen(bool on);
    // A position in the canvas's CSS pixels to stage coordinates.
    Point stagePoint(double cssX, double cssY) const;
    void fitBuffer();
    // Canvas pixels per stage unit, the larger of the two axes: what the art's levels are chosen for.
    double pixelsPerUnit() const { return std::max(bufferWidth_ / Stage::kWidth, bufferHeight_ / Stage::kHeight); }
    // Reports a change of the player's attention (see updateActive) as Activate or Deactivate.
    void updateActive();
    // What the page keeps for the game between passes: the phone held upright, back presses.
    void pollPage();
    void sampleGamepads(std::vector<InputEvent>& out);

    static EM_BOOL onKey(int type, const EmscriptenKeyboardEvent* e, void* self);
    static EM_BOOL onMouse(int type, const EmscriptenMouseEvent* e, void* self);
    static EM_BOOL onTouch(int type, const EmscriptenTouchEvent* e, void* self);
    static EM_BOOL onVisibility(int type, const EmscriptenVisibilityChangeEvent* e, void* self);
    static EM_BOOL onFocus(int type, const EmscriptenFocusEvent* e, void* self);
    // The browser took the WebGL context away (a GPU reset, memory pressure) or gave it back.
    static EM_BOOL onContextLost(int type, const void* reserved, void* self);
    static EM_BOOL onContextRestored(int type, const void* reserved, void* self);

    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context_ = 0;
    std::unique_ptr<GlRenderer> renderer_;
    std::vector<InputEvent> queue_;
    GamepadEvents gamepads_;
    double cssWidth_ = Stage::kWidth, cssHeight_ = Stage::kHeight;
    int bufferWidth_ = 0, bufferHeight_ = 0;
    Rect shown_{0, 0, Stage::kWidth, Stage::kHeight};
    // The display state last reported to the game, and a change asked for that the browser has
    // not made yet (it waits for an input handler; after kRequestWaitMs it is given up).
    static constexpr double kRequestWaitMs = 2000;
    DisplayState reported_ = DisplayState::Normal;
    std::optional<DisplayState> requested_;
    double requestedAtMs_ = 0;
    struct Attention {
        bool visible = true;
        bool focused = true;
        bool upright = false;  // a touch screen held upright, the stage covered
        bool drawing = true;   // the WebGL context is there (it may be lost and restored)
    };
    Attention attention_;
    bool active_ = true;
    bool damaged_ = false;  // the canvas lost its pixels (resized) since takeDamage
    bool handShown_ = false;
    const Atlas* atlas_ = nullptr;  // the art the renderers draw; outlives the backend
    std::string glyphDir_;
    TouchPointers touchPointers_;
    RefreshEstimate refresh_;  // from the times of the passes
};

std::unique_ptr<WebBackend> WebBackend::create(const Atlas& atlas, const std::string& glyphDir, std::string& error) {
    std::unique_ptr<WebBackend> backend(new WebBackend());
    if (!backend->open(atlas, glyphDir, error)) return nullptr;
    return backend;
}

bool WebBackend::open(const Atlas& atlas, const std::string& glyphDir, std::string& error) {
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    attributes.alpha = EM_FALSE;  // the page behind never shows through
    attributes.depth = EM_FALSE;
    attributes.stencil = EM_FALSE;
    attributes.antialias = EM_FALSE;
    attributes.premultipliedAlpha = EM_TRUE;
    attributes.powerPreference = EM_WEBGL_POWER_PREFERENCE_HIGH_PERFORMANCE;
    attributes.enableExtensionsByDefault = EM_FALSE;  // WebGL 2 itself has all it draws with; asking for each costs start-up time
    context_ = emscripten_webgl_create_context(kCanvas, &attributes);
    if (context_ <= 0) {
        error = "this browser cannot draw with WebGL 2";
        EM_ASM({ if (Module.cannotDraw) Module.cannotDraw(); });
        return false;
    }
    emscripten_webgl_make_context_current(context_);
    atlas_ = &atlas;
    glyphDir_ = glyphDir;
    renderer_ = makeRenderer(error);
    if (!renderer_) return false;
    listen(true);
    fitBuffer();
    return true;
}

std::unique_ptr<GlRenderer> WebBackend::makeRenderer(std::string& error) const {
    std::string glyphError;
    std::optional<GlyphAtlas> glyphs = GlyphAtlas::load(glyphDir_, glyphError);
    if (!glyphs) std::fprintf(stderr, "display: %s; text is not drawn\n", glyphError.c_str());
    return GlRenderer::create(*atlas_, std::move(glyphs), error);
}

EM_BOOL WebBackend::onContextLost(int, const void*, void* self) {
    auto& b = *static_cast<WebBackend*>(self);
    // The game's state is untouched; a race pauses, as when the page is hidden.
    std::fprintf(stderr, "display: the browser took the WebGL context away; the game waits for it to come back\n");
    b.attention_.drawing = false;
    b.updateActive();
    return EM_TRUE;  // cancelled: the browser may give the context back
}

EM_BOOL WebBackend::onContextRestored(int, const void*, void* self) {
    auto& b = *static_cast<WebBackend*>(self);
    // The old renderer's GL objects went with the lost context (deleting them frees only the
    // runtime's names for them); a new one loads its pages again from the package in memory as
    // they are drawn.
    emscripten_webgl_make_context_current(b.context_);
    b.renderer_.reset();
    std::string error;
    if (auto renderer = b.makeRenderer(error)) {
        b.renderer_ = std::move(renderer);
    } else {
        std::fprintf(stderr, "display: the WebGL context came back, but drawing cannot start again: %s\n", error.c_str());
        return EM_FALSE;
    }
    std::fprintf(stderr, "display: the WebGL context is back\n");
    b.attention_.drawing = true;
    b.damaged_ = true;  // the canvas is blank: draw it again at once
    b.updateActive();
    return EM_FALSE;
}

WebBackend::~WebBackend() {
    listen(false);
    renderer_.reset();  // its GL objects go while the context is alive
    if (context_ > 0) emscripten_webgl_destroy_context(context_);
}

void WebBackend::listen(bool on) {
    // Off, every callback is set to none, so the browser stops calling into this object.
    void* self = on ? this : nullptr;
    const auto pick = [on](auto handler) { return on ? handler : nullptr; };
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, self, EM_TRUE, pick(onKey));
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, self, EM_TRUE, pick(onKey));
    emscripten_set_mousedown_callback(kCanvas, self, EM_TRUE, pick(onMouse));
    // A drag that leaves the canvas still ends where the button is let go.
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, self, EM_TRUE, pick(onMouse));
    emscripten_set_mousemove_callback(kCanvas, self, EM_TRUE, pick(onMouse));
    emscripten_set_touchstart_callback(kCanvas, self, EM_TRUE, pick(onTouch));
    emscripten_set_touchmove_callback(kCanvas, self, EM_TRUE, pick(onTouch));
    emscripten_set_touchend_callback(kCanvas, self, EM_TRUE, pick(onTouch));
    emscripten_set_touchcancel_callback(kCanvas, self, EM_TRUE, pick(onTouch));
    emscripten_set_visibilitychange_callback(self, EM_TRUE, pick(onVisibility));
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, self, EM_TRUE, pick(onFocus));
    emscripten_set_focus_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, self, EM_TRUE, pick(onFocus));
    emscripten_set_webglcontextlost_callback(kCanvas, self, EM_TRUE, pick(onContextLost));
    emscripten_set_webglcontextrestored_callback(kCanvas, self, EM_TRUE, pick(onContextRestored));
}

Point WebBackend::stagePoint(double cssX, double cssY) const { return outputToStage({cssX, cssY}, cssWidth_, cssHeight_, shown_); }

EM_BOOL WebBackend::onKey(int type, const EmscriptenKeyboardEvent* e, void* self) {
    auto& b = *static_cast<WebBackend*>(self);
    const int code = gameKeyCodeFromDom(e->keyCode);
    if (code == 0) return EM_FALSE;  // the browser keeps its own keys
    // Reload and the developer tools stay the browser's.
    if (e->ctrlKey || e->metaKey || e->altKey || code == 116 || code == 123) return EM_FALSE;
    if (!e->repeat)  // the game sees one down per press
        b.queue_.push_back({type == EMSCRIPTEN_EVENT_KEYDOWN ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp, {}, code,
                            AppKey::None});
    return EM_TRUE;  // no scrolling by arrows or space
}

EM_BOOL WebBackend::onMouse(int type, const EmscriptenMouseEvent* e, void* self) {
    auto& b = *static_cast<WebBackend*>(self);
    using Kind = InputEvent::Kind;
    if (type != EMSCRIPTEN_EVENT_MOUSEMOVE && e->button != 0) return EM_FALSE;
    // Window-wide button releases come in page coordinates: take them relative to the canvas.
    double x = e->targetX, y = e->targetY;
    if (type == EMSCRIPTEN_EVENT_MOUSEUP) {
        x = EM_ASM_DOUBLE({ return $0 - document.querySelector(UTF8ToString($1)).getBoundingClientRect().left; },
                          static_cast<double>(e->clientX), kCanvas);
        y = EM_ASM_DOUBLE({ return $0 - document.querySelector(UTF8ToString($1)).getBoundingClientRect().top; },
                          static_cast<double>(e->clientY), kCanvas);
    }
    const Kind kind = type == EMSCRIPTEN_EVENT_MOUSEDOWN ? Kind::PointerDown
                      : type == EMSCRIPTEN_EVENT_MOUSEUP ? Kind::PointerUp
                                                         : Kind::PointerMove;
    b.queue_.push_back({kind, b.stagePoint(x, y), 0, AppKey::None});
    return type == EMSCRIPTEN_EVENT_MOUSEDOWN ? EM_TRUE : EM_FALSE;
}

EM_BOOL WebBackend::onTouch(int type, const EmscriptenTouchEvent* e, void* self) {
    auto& b = *static_cast<WebBackend*>(self);
    using Phase = TouchPointers::Phase;
    const Phase phase = type == EMSCRIPTEN_EVENT_TOUCHSTART ? Phase::Down
                        : type == EMSCRIPTEN_EVENT_TOUCHMOVE ? Phase::Move
                                                             : Phase::Up;
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        if (!t.isChanged) continue;
        b.touchPointers_.finger(phase, t.identifier, b.stagePoint(static_cast<double>(t.targetX), static_cast<double>(t.targetY)), b.queue_);
    }
    return EM_TRUE;  // no scrolling, zooming or mouse copies of the touch
}

void WebBackend::updateActive() {
    // The player attends to the game while the page is shown, has the focus, is not covered by
    // the request to turn the phone sideways and can be drawn.
    const bool active = attention_.visible && attention_.focused && !attention_.upright && attention_.drawing;
    if (active == active_) return;
    active_ = active;
    queue_.push_back({active ? InputEvent::Kind::Activate : InputEvent::Kind::Deactivate, {}, 0, AppKey::None});
}

EM_BOOL WebBackend::onVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* self) {
    auto& b = *static_cast<WebBackend*>(self);
    b.attention_.visible = !e->hidden;
    b.updateActive();
    return EM_FALSE;
}

EM_BOOL WebBackend::onFocus(int type, const EmscriptenFocusEvent*, void* self) {
    auto& b = *static_cast<WebBackend*>(self);
    b.attention_.focused = type == EMSCRIPTEN_EVENT_FOCUS;
    b.updateActive();
    return EM_FALSE;
}

void WebBackend::pollPage() {
    // The page shows its request to turn sideways on a touch screen held upright (page.js).
    attention_.upright = EM_ASM_INT({ return Module.upright ? Module.upright() : 0; }) != 0;
    updateActive();
    // The browser's back (a phone's back gesture) left the page's own history entry: the game
    // gets its back key.
    for (int n = EM_ASM_INT({ return Module.takeBackPresses ? Module.takeBackPresses() : 0; }); n > 0; --n)
        queue_.push_back({InputEvent::Kind::AppKey, {}, 0, AppKey::Back});
}

void WebBackend::sampleGamepads(std::vector<InputEvent>& out) {
    if (emscripten_sample_gamepad_data() != EMSCRIPTEN_RESULT_SUCCESS) return;
    const int pads = emscripten_get_num_gamepads();
    for (int i = 0; i < GamepadEvents::kPads; ++i) {
        GamepadEvents::State state;
        EmscriptenGamepadEvent pad;
        if (i < pads && emscripten_get_gamepad_status(i, &pad) == EMSCRIPTEN_RESULT_SUCCESS && pad.connected) {
            state.connected = true;
            state.standard = std::string_view(pad.mapping) == "standard";
            for (int k = 0; k < std::min(pad.numButtons, GamepadEvents::kButtons); ++k)
                state.buttons[static_cast<std::size_t>(k)] = pad.digitalButton[k] ? std::max(pad.analogButton[k], 1.0) : pad.analogButton[k];
            for (int k = 0; k < std::min(pad.numAxes, GamepadEvents::kAxes); ++k)
                state.axes[static_cast<std::size_t>(k)] = pad.axis[k];
        }
        gamepads_.sample(i, state, out);
    }
}

void WebBackend::pollInput(std::vector<InputEvent>& out) {
    refresh_.passStarted(emscripten_get_now());  // the game polls once at the start of every pass
    fitBuffer();  // a page that changed size must be drawn again this pass
    pollPage();
    out.insert(out.end(), queue_.begin(), queue_.end());
    queue_.clear();
    sampleGamepads(out);
}

void WebBackend::fitBuffer() {
    emscripten_get_element_css_size(kCanvas, &cssWidth_, &cssHeight_);
    if (cssWidth_ < 1 || cssHeight_ < 1) cssWidth_ = Stage::kWidth, cssHeight_ = Stage::kHeight;
    double ratio = emscripten_get_device_pixel_ratio();
    const double longer = std::max(cssWidth_, cssHeight_) * ratio;
    if (longer > kMaxBufferSide) ratio *= kMaxBufferSide / longer;
    const int w = std::max(1, static_cast<int>(cssWidth_ * ratio + 0.5));
    const int h = std::max(1, static_cast<int>(cssHeight_ * ratio + 0.5));
    if (w != bufferWidth_ || h != bufferHeight_) {
        emscripten_set_canvas_element_size(kCanvas, w, h);
        bufferWidth_ = w;
        bufferHeight_ = h;
        damaged_ = true;  // a resized canvas is cleared
    }
}

void WebBackend::present(const DrawList& list, const Stage& stage) {
    fitBuffer();
    const Rect shown = shownStageRect(stage, bufferWidth_, bufferHeight_);
    if (shown.x != shown_.x || shown.y != shown_.y || shown.width != shown_.width || shown.height != shown_.height) {
        shown_ = shown;
        // The page (and its tests) place stage points on the canvas by this rect.
        publishShownStage(shown.x, shown.y, shown.width, shown.height);
    }
    if (!drawing()) return;  // no context: the next one draws the picture anew
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    renderer_->clearAndDraw(list, stageToOutput(bufferWidth_, bufferHeight_, shown_), stage.quality(), bufferWidth_, bufferHeight_);
    // The browser shows the canvas when this pass returns.
}

DisplayState WebBackend::applyDisplayState(DisplayState wanted) {
    EmscriptenFullscreenChangeEvent status;
    const bool full = emscripten_get_fullscreen_status(&status) == EMSCRIPTEN_RESULT_SUCCESS && status.isFullscreen;
    const DisplayState now = full ? DisplayState::FullScreen : DisplayState::Normal;
    const double nowMs = emscripten_get_now();
    if (wanted != reported_) {
        // The game asks for a change. Browsers change full screen only inside an input handler:
        // the request waits for the player's next input (the release of the press that asked).
        if (wanted == DisplayState::FullScreen)
            emscripten_request_fullscreen("html", EM_TRUE);
        else if (now == DisplayState::FullScreen)
            emscripten_exit_fullscreen();
        requested_ = wanted;
        requestedAtMs_ = nowMs;
    }
    // What is in force is the browser's state (the player may leave full screen with escape),
    // except while a fresh request waits for that input.
    if (requested_ && *requested_ != now && nowMs - requestedAtMs_ < kRequestWaitMs)
        reported_ = *requested_;
    else {
        requested_.reset();
        reported_ = now;
    }
    return reported_;
}

bool WebBackend::writeScreenshot(const DrawList& list, const Stage& stage, const std::string& path, std::string& error) {
    if (!drawing()) {
        error = "the browser has taken the WebGL context away";
        return false;
    }
    constexpr int w = static_cast<int>(Stage::kWidth), h = static_cast<int>(Stage::kHeight);
    GLuint framebuffer = 0, colour = 0;
    glGenFramebuffers(1, &framebuffer);
    glGenRenderbuffers(1, &colour);
    glBindRenderbuffer(GL_RENDERBUFFER, colour);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
    bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    std::vector<unsigned char> pixels(static_cast<std::size_t>(w * h * 4));
    if (ok) {
        // Opaque black, as the canvas starts: a frame that leaves out its clear shows the same.
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        renderer_->clearAndDraw(list, Affine{}, stage.quality(), w, h);
        glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteRenderbuffers(1, &colour);
    glDeleteFramebuffers(1, &framebuffer);
    if (!ok) {
        error = "cannot make an offscreen target for the screenshot";
        return false;
    }
    stbi_flip_vertically_on_write(1);  // GL rows run bottom-up
    if (!stbi_write_png(path.c_str(), w, h, 4, pixels.data(), w * 4)) {
        error = "cannot write screenshot " + path;
        return false;
    }
    return true;
}

// The Gamepad API's rumble, where the browser and the pad have one.
EM_JS(void, webPadRumble, (int index, double strength, int milliseconds), {
    const pads = navigator.getGamepads ? navigator.getGamepads() : [];
    const pad = pads[index];
    if (!pad || !pad.vibrationActuator || !pad.vibrationActuator.playEffect) return;
    pad.vibrationActuator.playEffect('dual-rumble', {duration : milliseconds, strongMagnitude : strength, weakMagnitude : strength})
        .catch(function() {});
});

void WebBackend::rumble(int padId, double strength, int milliseconds) {
    if (padId < 0 || padId >= GamepadEvents::kPads || milliseconds <= 0) return;
    webPadRumble(padId, std::clamp(strength, 0.0, 1.0), milliseconds);
}

// The Vibration API, where the browser has one (a phone's): the motor runs once, `milliseconds`
// long. A browser that refuses it (no user gesture yet, a frame without the right) says so by
// returning false, which changes nothing here.
EM_JS(void, webVibrate, (int milliseconds), {
    try {
        if (typeof navigator.vibrate === 'function') navigator.vibrate(milliseconds);
    } catch (e) {
    }
});

void WebBackend::vibrate(int milliseconds) {
    if (milliseconds > 0) webVibrate(milliseconds);
}

void WebBackend::setHandCursor(bool hand) {
    if (hand == handShown_) return;
    handShown_ = hand;
    EM_ASM({ document.querySelector(UTF8ToString($0)).style.cursor = $1 ? 'pointer' : 'default'; }, kCanvas, hand);
}

}  // namespace

std::unique_ptr<Backend> createWebBackend(const Atlas& atlas, const std::string& glyphDir, std::string& error) {
    return WebBackend::create(atlas, glyphDir, error);
}

}  // namespace platform
