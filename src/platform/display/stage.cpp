#include "platform/display/stage.h"

#include <algorithm>

#include "platform/display/touch_reach.h"

namespace platform {

namespace {

// The object that receives a pointer event when `hit` is the drawn piece under the pointer: an
// ancestor that keeps its children from taking input takes the event itself; otherwise the
// nearest object, from the hit piece upwards, that takes input. Null when nothing on the way
// takes input, so the search goes on beneath.
DisplayObject* resolveTarget(DisplayObject* hit, const Stage* stage) {
    DisplayObject* candidate = hit;
    for (DisplayObject* o = hit->parent(); o && o != stage; o = o->parent())
        if (!o->childrenTakeInput()) candidate = o;
    for (DisplayObject* o = candidate; o && o != stage; o = o->parent())
        if (o->takesInput()) return o;
    return nullptr;
}

// Topmost drawn piece under the point whose resolved target exists, searched in reverse drawing
// order. Subtrees that neither take input nor let children take it are skipped.
DisplayObject* findTarget(DisplayObject& object, const Affine& toStage, Point p, const Stage* stage) {
    if (!object.visible()) return nullptr;
    if (!object.takesInput() && !object.childrenTakeInput()) return nullptr;
    const auto& kids = object.children();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
        if (DisplayObject* t = findTarget(**it, toStage * (*it)->localTransform(), p, stage)) return t;
    }
    const Rect own = object.ownBounds();
    if (!own.empty() && own.contains(toStage.inverted().apply(p))) return resolveTarget(&object, stage);
    return nullptr;
}

}  // namespace

Stage::Stage() {
    setName("stage");
    frameScratch_.reserve(kFrameObjectsReserved);
}

DisplayObject* Stage::pointerTarget(Point stagePoint) {
    for (auto it = children().rbegin(); it != children().rend(); ++it)
        if (DisplayObject* t = findTarget(**it, (*it)->localTransform(), stagePoint, this)) return t;
    return this;
}

void Stage::dispatchPointer(EventType type, DisplayObject* target, Point stagePoint, bool touch) {
    // Keep the whole path alive: a listener may take objects off the display.
    std::vector<Ptr> path;
    for (DisplayObject* o = target; o; o = o->parent())
        if (Ptr p = o->weak_from_this().lock()) path.push_back(std::move(p));
    Event e;
    e.type = type;
    e.target = target;
    e.stage = stagePoint;
    e.touch = touch;
    if (path.empty()) {  // a stage not held by shared_ptr (tests)
        for (DisplayObject* o = target; o && !e.propagationStopped(); o = o->parent()) o->dispatchEvent(e);
        return;
    }
    for (const Ptr& o : path) {
        o->dispatchEvent(e);
        if (e.propagationStopped()) break;
    }
}

void Stage::updateHover(Point stagePoint, bool touch) {
    DisplayObject* target = pointerTarget(stagePoint);
    DisplayObject* previous = hover_.lock().get();
    handCursor_ = false;
    for (DisplayObject* o = target; o; o = o->parent())
        if (o->handCursor()) handCursor_ = true;
    if (target == previous) return;
    hover_ = target->weak_from_this();
    if (previous && previous->onStage()) dispatchPointer(EventType::PointerOut, previous, stagePoint, touch);
    dispatchPointer(EventType::PointerOver, target, stagePoint, touch);
}

Point Stage::touchPoint(Point p, bool touch) {
    if (!touch || touchReach_ <= 0) return p;
    return TouchReach(*this).pressPoint(p, touchReach_);
}

void Stage::pointerDown(Point landed, bool touch) {
    const Point p = touchPoint(landed, touch);
    updateHover(p, touch);
    // A press while one is still down: the release between them was never reported, and the
    // press held back is over.
    if (pointerIsDown_) pressHoldUntilUp_ = false;
    pointerIsDown_ = true;
    dispatchPointer(EventType::PointerDown, pressesHeld() ? this : pointerTarget(p), p, touch);
}

void Stage::pointerUp(Point landed, bool touch) {
    const Point p = touchPoint(landed, touch);
    updateHover(p, touch);
    const bool held = pressesHeld();
    pointerIsDown_ = false;
    pressHoldUntilUp_ = false;
    dispatchPointer(EventType::PointerUp, held ? this : pointerTarget(p), p, touch);
}

void Stage::holdPresses(int frames) {
    pressHoldFrames_ = std::max(pressHoldFrames_, frames);
    if (pointerIsDown_) pressHoldUntilUp_ = true;
}

void Stage::pointerMove(Point p, bool touch) {
    updateHover(p, touch);
    dispatchPointer(EventType::PointerMove, pointerTarget(p), p, touch);
}

void Stage::dispatchToStage(Event& event) {
    event.target = this;
    dispatchEvent(event);
}

bool Stage::keyHeld(int keyCode) const {
    return keyCode >= 0 && keyCode < kKeyCodeLimit && heldKeys_.test(static_cast<std::size_t>(keyCode));
}

void Stage::keyDown(int keyCode) {
    // Held keys are recorded before the filter: a key the focus takes is still held.
    if (keyCode >= 0 && keyCode < kKeyCodeLimit) heldKeys_.set(static_cast<std::size_t>(keyCode));
    if (keyFilter_ && keyFilter_(keyCode, true)) return;
    Event e;
    e.type = EventType::KeyDown;
    e.keyCode = keyCode;
    dispatchToStage(e);
}

void Stage::keyUp(int keyCode) {
    if (keyCode >= 0 && keyCode < kKeyCodeLimit) heldKeys_.reset(static_cast<std::size_t>(keyCode));
    if (keyFilter_ && keyFilter_(keyCode, false)) return;
    Event e;
    e.type = EventType::KeyUp;
    e.keyCode = keyCode;
    dispatchToStage(e);
}

bool Stage::appKey(AppKey key) {
    Event e;
    e.type = EventType::AppKey;
    e.appKey = key;
    dispatchToStage(e);
    return !e.defaultPrevented();
}

void Stage::fingerDown(std::int64_t id, Point p) { dispatchFinger(EventType::FingerDown, id, p); }
void Stage::fingerMove(std::int64_t id, Point p) { dispatchFinger(EventType::FingerMove, id, p); }
void Stage::fingerUp(std::int64_t id, Point p) { dispatchFinger(EventType::FingerUp, id, p); }

void Stage::dispatchFinger(EventType type, std::int64_t id, Point p) {
    Event e;
    e.type = type;
    e.fingerId = id;
    e.stage = p;
    dispatchToStage(e);
}

void Stage::padAdded(int padId) {
    Event e;
    e.type = EventType::PadAdded;
    e.padId = padId;
    dispatchToStage(e);
}

void Stage::padRemoved(int padId) {
    Event e;
    e.type = EventType::PadRemoved;
    e.padId = padId;
    dispatchToStage(e);
}

void Stage::padChange(int padId, PadControl control, double value) {
    Event e;
    e.type = EventType::PadChange;
    e.padId = padId;
    e.padControl = control;
    e.padValue = value;
    dispatchToStage(e);
}

void Stage::activate() {
    active_ = true;
    Event e;
    e.type = EventType::Activate;
    dispatchToStage(e);
}

void Stage::deactivate() {
    active_ = false;
    heldKeys_.reset();
    Event e;
    e.type = EventType::Deactivate;
    dispatchToStage(e);
}

void Stage::displayStateChanged(DisplayState now) {
    requestedState_ = now;
    if (now == displayState_) return;
    displayState_ = now;
    Event e;
    e.type = EventType::FullScreenChange;
    dispatchToStage(e);
}

void Stage::collectObjects(DisplayObject& object) {
    frameScratch_.push_back(&object);
    for (const Ptr& c : object.children()) collectObjects(*c);
}

void Stage::tick() {
    if (pressHoldFrames_ > 0) --pressHoldFrames_;
    // Snapshot first: advancing a clip swaps its keyframe children, which must not disturb the walk.
    // Keyframe content stays owned by its clip, so every snapshotted object outlives the loop.
    frameScratch_.clear();
    for (const Ptr& c : children()) collectObjects(*c);
    for (DisplayObject* o : frameScratch_) o->advanceFrame();
    Event e;
    e.type = EventType::EnterFrame;
    dispatchToStage(e);
}

}  // namespace platform
