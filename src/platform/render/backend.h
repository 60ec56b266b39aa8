#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/draw_list.h"
#include "platform/display/event.h"
#include "platform/display/geometry.h"
#include "platform/display/pad_controls.h"
#include "platform/display/stage.h"

namespace platform {

struct Atlas;

// Input from the device, already in stage coordinates (0..640, 0..480) and the game's key codes
// (arrows 37-40, letters 65-90, digits 48-57, space 32, enter 13, escape 27).
struct InputEvent {
    enum class Kind {
        PointerDown, PointerUp, PointerMove, KeyDown, KeyUp, AppKey, Activate, Deactivate,
        Quit,       // the player closes the window: the game may ask first
        Terminate,  // the system ends the program (a signal, the session closing): it ends now
        FingerDown, FingerMove, FingerUp,  // every finger; each also presses and lifts as a pointer
        PadAdded, PadRemoved, PadChange,   // game controllers
        ScriptedPad,                       // a scripted run sets a control of the stand-in controller
    };
    Kind kind = Kind::PointerMove;
    Point stage{};
    int keyCode = 0;
    AppKey appKey = AppKey::None;
    bool touch = false;  // a pointer event made by a finger on a touch screen
    std::int64_t fingerId = 0;
    int padId = 0;
    PadControl padControl{};
    double padValue = 0;  // buttons 0/1, sticks -1..1, triggers 0..1
};

struct BackendOptions {
    bool headless = false;      // no window and no audio device
    bool fullScreen = false;    // start in full screen (desktop resolution)
    std::string windowTitle = "Motorcycle";
    std::string windowIcon;     // a PNG the window shows as its icon; empty: the system's
};

// The device: a window with a renderer (or an offscreen surface headless), and its input.
class Backend : public PadRumble {
public:
    virtual ~Backend() = default;

    // Appends the input that arrived since the last call.
    virtual void pollInput(std::vector<InputEvent>& out) = 0;
    // True once after the window lost what it showed (exposed, resized, shown again) since the
    // last call: it must be drawn even when the game has no new frame.
    virtual bool takeDamage() = 0;
    // Takes the images in `imageIds` (emptying it) to load their pages ahead of their first draw,
    // and loads waiting pages for about `budgetMs` milliseconds (at least one page when any is
    // waiting). Headless, where nothing is drawn but screenshots, it only empties the list.
    virtual void loadAhead(std::vector<int>& imageIds, double budgetMs) = 0;
    // The screens have been swapped: the art that the next frame does not draw and that was not
    // asked for ahead goes after it is drawn, rather than after the usual idle time.
    virtual void releaseUndrawnArt() = 0;
    // Sleeps until input arrives or `ms` milliseconds have passed; returns at once headless.
    virtual void waitForInput(double ms) = 0;
    // Draws one frame of the stage. Reads the stage's quality, display state and source rect.
    virtual void present(const DrawList& list, const Stage& stage) = 0;
    // Applies a display state the stage asked for; returns the state now in force.
    virtual DisplayState applyDisplayState(DisplayState wanted) = 0;
    // Renders the list offscreen at 640x480 and writes a PNG; false with `error` set on failure.
    virtual bool writeScreenshot(const DrawList& list, const Stage& stage, const std::string& path,
                                 std::string& error) = 0;
    // Decodes an atlas page into what drawing needs now, so that its first use in a frame does
    // not stall that frame. Pages that are ready, or cannot be loaded, are left alone.
    virtual void preparePage(int page) = 0;
    // Shows a hand or an arrow pointer.
    virtual void setHandCursor(bool hand) = 0;
    // Sets a control of a stand-in controller that the backend makes on first use and reports like
    // a real one: scripted runs drive the same controller code as a player's pad. False with
    // `error` set when no controller support is available.
    virtual bool setScriptedPad(PadControl control, double value, std::string& error) = 0;
    // A short rumble of one controller, strength 0..1, where it has a motor; otherwise nothing.
    void rumble(int padId, double strength, int milliseconds) override = 0;
    // A short vibration of the device itself; a desktop has no motor for it.
    void vibrate(int /*milliseconds*/) override {}
    // How far, in stage units, a fingertip's press should reach at the output's present scale
    // (Stage::setTouchReach); 0 where the backend does not say.
    virtual double touchReach() const { return 0; }
    // The display's refresh interval in milliseconds: how often a present can show something new.
    // Where the display does not say, 60 Hz.
    virtual double refreshIntervalMs() const { return 1000.0 / 60; }
    // True for the headless backend: no window, nothing shown, screenshots only.
    virtual bool headless() const = 0;
    // The size, in pixels, of what the stage is shown on: the window's drawable, the page's
    // canvas, the headless screenshot. With the stage's shape kept it decides how much of the
    // stage is visible (shownStageRect).
    virtual Size outputSize() const = 0;
};

// The SDL2 window backend; null with `error` set when no window can be made.
std::unique_ptr<Backend> createSdlBackend(const BackendOptions& options, const Atlas& atlas, std::string& error);
// The headless backend: no window; renders only for screenshots, through SDL's software renderer,
// at `output` pixels (the stage shown on it as a window of that size would show it).
std::unique_ptr<Backend> createHeadlessBackend(const Atlas& atlas, Size output = {640, 480});

}  // namespace platform
