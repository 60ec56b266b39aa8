#pragma once

#include <bitset>
#include <functional>
#include <vector>

#include "platform/display/display_object.h"

namespace platform {

enum class RenderQuality { Low, High };
enum class DisplayState { Normal, FullScreen };
// How the stage meets an output of another shape: keep its shape (more of the stage is shown on
// the output's longer side, centred, at one uniform scale) or stretch it to the output exactly.
enum class StageFit { KeepShape, Stretch };

// The root of the display tree: 640x480 stage units, x to the right, y downwards. It receives the
// platform's input in stage coordinates and turns it into display events: pointer events go to the
// topmost object that takes input and bubble to its ancestors and the stage; key, finger,
// controller, frame, activation and full-screen events go to the stage's own listeners.
class Stage : public DisplayObject {
public:
    static constexpr double kWidth = 640;
    static constexpr double kHeight = 480;

    Stage();

    // --- input from the backend -----------------------------------------------------------------
    // `touch`: the pointer is a finger on a touch screen; the events it makes say so.
    void pointerDown(Point stagePoint, bool touch = false);
    void pointerUp(Point stagePoint, bool touch = false);
    void pointerMove(Point stagePoint, bool touch = false);
    void keyDown(int keyCode);
    void keyUp(int keyCode);
    // Whether a key is held: down and not yet up. A deactivated application hears no key-ups, so
    // deactivation lets go of every key. Codes outside 0..kKeyCodeLimit are never held.
    bool keyHeld(int keyCode) const;
    static constexpr int kKeyCodeLimit = 512;
    // A filter that sees every key before the stage's listeners and may take it (returns true):
    // the menus' keyboard focus uses it. One at a time; an empty function removes it.
    using KeyFilter = std::function<bool(int keyCode, bool down)>;
    void setKeyFilter(KeyFilter filter) { keyFilter_ = std::move(filter); }
    // Dispatches an AppKey event; returns true when no listener cancelled the default action.
    bool appKey(AppKey key);
    // Fingers in stage coordinates; ids are the device's.
    void fingerDown(std::int64_t id, Point stagePoint);
    void fingerMove(std::int64_t id, Point stagePoint);
    void fingerUp(std::int64_t id, Point stagePoint);
    void padAdded(int padId);
    void padRemoved(int padId);
    void padChange(int padId, PadControl control, double value);
    void activate();
    void deactivate();
    bool active() const { return active_; }

    // Presses and releases reach only the stage's own listeners for the next `frames` frames, and
    // until a press already down is released: a panel that has just closed lets no press (a
    // double click's second, or the closing press's own release) through to what it covered.
    void holdPresses(int frames);
    bool pressesHeld() const { return pressHoldFrames_ > 0 || pressHoldUntilUp_; }

    // One display frame: every playing clip on the stage advances, then EnterFrame is dispatched.
    void tick();

    // On a touch screen every pressable answers a finger in an area at least this many stage
    // units on each side where there is room (see TouchReach); 0, the default, for none.
    void setTouchReach(double stageUnits) { touchReach_ = stageUnits; }
    double touchReach() const { return touchReach_; }

    // The object that would receive a pointer event at this stage point (the stage when nothing).
    DisplayObject* pointerTarget(Point stagePoint);
    // Whether the pointer is over an object that asks for a hand cursor.
    bool handCursorShown() const { return handCursor_; }

    // --- keyboard focus -------------------------------------------------------------------------
    void setFocus(DisplayObject* object) { focus_ = object ? object->weak_from_this() : std::weak_ptr<DisplayObject>{}; }
    DisplayObject* focus() const { return focus_.lock().get(); }

    // --- display settings the backend reads -----------------------------------------------------
    RenderQuality quality() const { return quality_; }
    void setQuality(RenderQuality q) { quality_ = q; }
    DisplayState displayState() const { return displayState_; }
    // Requests a display state; the backend applies it and then reports it back through
    // `displayStateChanged`, which dispatches FullScreenChange.
    void setDisplayState(DisplayState s) { requestedState_ = s; }
    DisplayState requestedDisplayState() const { return requestedState_; }
    void displayStateChanged(DisplayState now);
    // The part of the stage shown in full screen (the whole stage by default).
    Rect fullScreenSourceRect() const { return sourceRect_; }
    void setFullScreenSourceRect(const Rect& r) { sourceRect_ = r; }
    StageFit fit() const { return fit_; }
    void setFit(StageFit f) { fit_ = f; }
    // The part of the stage the output shows, in stage units: the 640x480 stage itself, or more
    // than it on the sides (a wider output) or above and below (a taller one) when the shape is
    // kept. The backend sets it before each frame; the game lays what reaches the edges out to it.
    Rect visibleRect() const { return visibleRect_; }
    void setVisibleRect(const Rect& r) { visibleRect_ = r; }

private:
    void dispatchPointer(EventType type, DisplayObject* target, Point stagePoint, bool touch);
    void dispatchToStage(Event& event);
    void dispatchFinger(EventType type, std::int64_t id, Point stagePoint);
    void updateHover(Point stagePoint, bool touch);
    void collectObjects(DisplayObject& object);

    std::weak_ptr<DisplayObject> hover_;
    std::weak_ptr<DisplayObject> focus_;
    KeyFilter keyFilter_;
    int pressHoldFrames_ = 0;        // frames left in which presses reach only the stage
    bool pressHoldUntilUp_ = false;  // ... and until the press that is down is released
    bool pointerIsDown_ = false;
    bool handCursor_ = false;
    bool active_ = true;
    double touchReach_ = 0;
    // Where a finger's press or release is taken (its point moved into the pressable it reaches).
    Point touchPoint(Point stagePoint, bool touch);
    std::bitset<kKeyCodeLimit> heldKeys_;
    RenderQuality quality_ = RenderQuality::High;
    DisplayState displayState_ = DisplayState::Normal;
    DisplayState requestedState_ = DisplayState::Normal;
    Rect sourceRect_{0, 0, kWidth, kHeight};
    StageFit fit_ = StageFit::KeepShape;
    Rect visibleRect_{0, 0, kWidth, kHeight};
    // Reused every tick: no allocation once warm. Room from the start for a race's display (its
    // road pieces, rivals, trails and their parts), so a busier frame later does not grow it.
    static constexpr std::size_t kFrameObjectsReserved = 4096;
    std::vector<DisplayObject*> frameScratch_;
};

}  // namespace platform
