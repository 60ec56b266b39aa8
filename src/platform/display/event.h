#pragma once

#include <cstdint>
#include <functional>
#include <list>

#include "platform/display/geometry.h"
#include "platform/display/pad_controls.h"

namespace platform {

class DisplayObject;

enum class EventType {
    PointerDown,
    PointerUp,
    PointerMove,
    PointerOver,
    PointerOut,
    KeyDown,
    KeyUp,
    EnterFrame,
    AddedToStage,
    Activate,
    Deactivate,
    FullScreenChange,
    AppKey,  // the phone's back and menu keys; cancellable
    // Touch: every finger on its own (the first finger also acts as the pointer).
    FingerDown,
    FingerMove,
    FingerUp,
    // Game controllers: one connected or gone, a control of one changed.
    PadAdded,
    PadRemoved,
    PadChange,
};

enum class AppKey { None, Back, Menu };

// One event as listeners see it. Pointer events carry stage coordinates; `target` is the object
// hit, `currentTarget` the object whose listener runs (they differ while bubbling).
struct Event {
    EventType type = EventType::EnterFrame;
    DisplayObject* target = nullptr;         // non-owning; valid for the duration of the dispatch
    DisplayObject* currentTarget = nullptr;  // non-owning
    Point stage{};
    int keyCode = 0;
    AppKey appKey = AppKey::None;
    // A pointer event that comes from a finger on a touch screen (no hover there: over and out
    // arrive with the press and the next touch elsewhere).
    bool touch = false;
    std::int64_t fingerId = 0;  // finger events: which finger, stable while it touches
    int padId = 0;              // controller events: which controller, stable while connected
    PadControl padControl{};    // PadChange: the control that changed
    double padValue = 0;        // PadChange: buttons 0/1, sticks -1..1, triggers 0..1

    void stopPropagation() { propagationStopped_ = true; }
    void preventDefault() { defaultPrevented_ = true; }
    bool propagationStopped() const { return propagationStopped_; }
    bool defaultPrevented() const { return defaultPrevented_; }

private:
    bool propagationStopped_ = false;
    bool defaultPrevented_ = false;
};

using ListenerId = std::uint64_t;
using Listener = std::function<void(Event&)>;

// Listeners of one object. Listeners may be added and removed while an event is being dispatched:
// a listener removed during a dispatch does not run afterwards, one added during a dispatch runs
// from the next dispatch on. Nodes of std::list stay put, so a running listener is never moved.
class ListenerList {
public:
    ListenerId add(EventType type, Listener fn);
    bool remove(ListenerId id);
    void removeAll();
    bool has(EventType type) const;
    // Calls every live listener of the event's type, in the order they were added.
    void dispatch(Event& event);

private:
    struct Entry {
        ListenerId id;
        EventType type;
        Listener fn;
        bool removed = false;
    };
    void compact();

    std::list<Entry> entries_;
    ListenerId nextId_ = 1;
    int dispatchDepth_ = 0;
    bool needsCompaction_ = false;
};

}  // namespace platform
