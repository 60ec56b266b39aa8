/*
 * Turns fingers, and the mouse as one more finger, into key presses and releases sent through
 * sink_. Each finger's id is kept in fingers_ with the control it is on, while holders_ counts the
 * fingers on each control, so a key goes down with the first and up with the last. show() puts the
 * buttons on a layer and must come before any control can be hit; remove() lets go of what is held
 * and takes them away.
 */
#include "shell/touch_controls.h"

#include <string_view>

namespace game {

namespace {

struct TouchControl {
    std::string_view name;
    RaceRole role;
};
// The rows must follow RaceRole's order from Left on, because press and release find a button's
// name at slot(role). Where two buttons' reach overlaps, controlAt takes the earlier row.
constexpr TouchControl kTouchControls[] = {
    {"touch_left", RaceRole::Left},   {"touch_right", RaceRole::Right}, {"touch_accelerate", RaceRole::Accelerate},
    {"touch_brake", RaceRole::Brake}, {"touch_nitro", RaceRole::Nitro}, {"touch_pause", RaceRole::Pause},
};

// The mouse, when it works the controls, counts as a finger of its own.
constexpr std::int64_t kMouseFinger = -1;

// Left gives 0. A role declared before Left would wrap round to a huge index, so callers rule out
// None first.
std::size_t slot(RaceRole role) { return static_cast<std::size_t>(role) - static_cast<std::size_t>(RaceRole::Left); }

}  // namespace

// The listeners keep references to stage and keys, so both must live until remove() drops them.
void TouchControls::show(std::shared_ptr<platform::Clip> clip, platform::DisplayObject& layer, platform::Stage& stage,
                         const KeyBindings& keys) {
    remove();
    clip_ = std::move(clip);
    if (!clip_) return;
    clip_->setName("touchControls");
    clip_->setTakesInput(false);  // only the controls themselves, not the space between them
    for (const TouchControl& c : kTouchControls) {
        auto button = clip_->childByName(c.name);
        if (!button) continue;
        button->setAlpha(kIdleAlpha);
        // A finger's own pointer is already counted by its finger events.
        pointerPresses_.add(button, platform::EventType::PointerDown, [this, &stage, &keys](platform::Event& e) {
            if (e.touch) return;
            fingerDown(kMouseFinger, e.stage, keys);
            pointerDrag_.clear();
            // Move and lift are heard on the stage, so the drag is followed after the mouse leaves
            // the button.
            const auto stagePtr = stage.weak_from_this().lock();
            pointerDrag_.add(stagePtr, platform::EventType::PointerMove, [this, &keys](platform::Event& m) {
                if (!m.touch) fingerMove(kMouseFinger, m.stage, keys);
            });
            pointerDrag_.add(stagePtr, platform::EventType::PointerUp, [this, &keys](platform::Event& u) {
                if (u.touch) return;
                fingerUp(kMouseFinger, keys);
                pointerDrag_.clear();
            });
        });
    }
    layer.addChild(clip_);
}

void TouchControls::remove() {
    // The fingers stay on the glass, but what they held is let go.
    for (std::size_t i = 0; i < kControls; ++i)
        if (holders_[i] > 0) sink_(sentKey_[i], false);
    holders_.fill(0);
    // The ids stay known, so a finger still down can slide onto a control shown later.
    for (auto& [id, role] : fingers_) role = RaceRole::None;
    pointerPresses_.clear();
    pointerDrag_.clear();
    if (clip_) clip_->removeFromParent();
    clip_.reset();
}

RaceRole TouchControls::controlAt(platform::Point p) const {
    if (!clip_) return RaceRole::None;
    for (const TouchControl& c : kTouchControls) {
        const auto button = clip_->childByName(c.name);
        if (!button) continue;
        const platform::Rect r = button->bounds(nullptr);
        if (p.x >= r.x - kReach && p.x <= r.x + r.width + kReach && p.y >= r.y - kReach && p.y <= r.y + r.height + kReach)
            return c.role;
    }
    return RaceRole::None;
}

void TouchControls::press(RaceRole role, const KeyBindings& keys) {
    if (role == RaceRole::None) return;
    const std::size_t i = slot(role);
    // With two fingers on one control the count goes 1, 2, 1, 0, and only the first and last steps
    // send a key.
    if (holders_[i]++ > 0) return;
    // Remembered so that the lift sends the same key even if the bindings change meanwhile.
    sentKey_[i] = keys.firstKey(role);
    if (auto button = clip_ ? clip_->childByName(kTouchControls[i].name) : nullptr) button->setAlpha(kPressedAlpha);
    sink_(sentKey_[i], true);
}

void TouchControls::release(RaceRole role, const KeyBindings&) {
    if (role == RaceRole::None) return;
    const std::size_t i = slot(role);
    if (holders_[i] == 0 || --holders_[i] > 0) return;
    if (auto button = clip_ ? clip_->childByName(kTouchControls[i].name) : nullptr) button->setAlpha(kIdleAlpha);
    sink_(sentKey_[i], false);
}

void TouchControls::fingerDown(std::int64_t id, platform::Point p, const KeyBindings& keys) {
    if (id != kMouseFinger) seen_ = true;
    if (const auto it = fingers_.find(id); it != fingers_.end()) release(it->second, keys);  // a lost lift
    const RaceRole role = controlAt(p);
    // Stored even for None, so a finger put down between the controls can slide onto one.
    fingers_[id] = role;
    press(role, keys);
}

void TouchControls::fingerMove(std::int64_t id, platform::Point p, const KeyBindings& keys) {
    const auto it = fingers_.find(id);
    if (it == fingers_.end()) return;
    const RaceRole role = controlAt(p);
    // Pause acts once per touch: sliding onto it or off it does nothing.
    if (role == it->second || role == RaceRole::Pause || it->second == RaceRole::Pause) return;
    // The old key goes up before the new one goes down, so one finger never holds two controls.
    release(it->second, keys);
    it->second = role;
    press(role, keys);
}

void TouchControls::fingerUp(std::int64_t id, const KeyBindings& keys) {
    const auto it = fingers_.find(id);
    if (it == fingers_.end()) return;
    release(it->second, keys);
    fingers_.erase(it);
}

bool TouchControls::held(RaceRole role) const {
    // None and Exit have no button here and must not reach slot().
    return role != RaceRole::None && role != RaceRole::Exit && holders_[slot(role)] > 0;
}

}  // namespace game
