#include "shell/focus_ring.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace game {

namespace {

// Space between a button's edge and the highlight's corners, stage pixels.
constexpr double kMargin = 6;
// How far a corner's glow reaches beyond its point: a corner nearer the stage's edge than this
// is moved in, so that the frame is never cut by the window's edge.
constexpr double kGlowReach = 8;

platform::Point centreOf(const platform::Rect& r) { return {r.x + r.width / 2, r.y + r.height / 2}; }

}  // namespace

FocusRing::FocusRing(platform::Stage& stage, std::shared_ptr<platform::DisplayObject> highlight)
    : stage_(stage), highlight_(std::move(highlight)) {
    if (!highlight_) highlight_ = std::make_shared<platform::DisplayObject>();
    highlight_->setName("focusHighlight");
    highlight_->setTakesInput(false);
    highlight_->setChildrenTakeInput(false);
}

void FocusRing::push(FocusLayer layer) {
    const auto owner = layer.owner.lock();
    if (!owner) return;
    remove(owner.get());
    layers_.push_back(std::move(layer));
    // A shown focus moves onto the new layer's main action.
    if (shown_) show();
}

void FocusRing::remove(const platform::DisplayObject* owner) {
    std::erase_if(layers_, [&](const FocusLayer& l) {
        const auto o = l.owner.lock();
        return !o || o.get() == owner;
    });
}

FocusLayer* FocusRing::top() {
    std::erase_if(layers_, [](const FocusLayer& l) {
        const auto o = l.owner.lock();
        return !o || !o->onStage();
    });
    for (auto it = layers_.rbegin(); it != layers_.rend(); ++it) {
        bool shown = true;
        for (const platform::DisplayObject* o = it->owner.lock().get(); o && shown; o = o->parent()) shown = o->visible();
        if (shown) return &*it;
    }
    return nullptr;
}

std::shared_ptr<platform::DisplayObject> FocusRing::objectFor(const FocusLayer& layer, const std::string& name) const {
    const auto owner = layer.owner.lock();
    if (!owner) return nullptr;
    return name.empty() ? owner : owner->findByPath(name);
}

bool FocusRing::usable(const platform::DisplayObject& object) const {
    for (const platform::DisplayObject* o = &object; o; o = o->parent())
        if (!o->visible() || (o->alpha() <= 0.01 && o != &object)) return false;
    return object.onStage();
}

std::vector<std::string> FocusRing::focusable() {
    std::vector<std::string> names;
    const FocusLayer* layer = top();
    if (!layer) return names;
    for (const std::string& name : layer->order)
        if (const auto o = objectFor(*layer, name); o && usable(*o)) names.push_back(name);
    return names;
}

void FocusRing::show() {
    FocusLayer* layer = top();
    if (!layer) return hide();
    const auto names = focusable();
    if (names.empty()) return hide();
    std::string start = layer->remembered;
    if (std::find(names.begin(), names.end(), start) == names.end()) start = layer->start ? layer->start() : "";
    if (std::find(names.begin(), names.end(), start) == names.end()) start = names.front();
    focusOwner_ = layer->owner;
    announced_.clear();
    focused_ = start;
    layer->remembered = start;
    shown_ = true;
    place();
}

void FocusRing::focusOn(const std::string& name) {
    FocusLayer* layer = top();
    const auto names = focusable();
    if (!layer || std::find(names.begin(), names.end(), name) == names.end()) return;
    layer->remembered = name;
    show();
}

void FocusRing::hide() {
    shown_ = false;
    announced_.clear();
    focused_.clear();
    focusOwner_.reset();
    highlight_->removeFromParent();
}

void FocusRing::pointerUsed() {
    if (!pressing_ && shown_) hide();
}

void FocusRing::move(int dx, int dy) {
    FocusLayer* layer = top();
    if (!layer) return;
    const auto current = objectFor(*layer, focused_);
    if (!current) return show();
    const platform::Point from = centreOf(current->bounds(nullptr));
    const auto names = focusable();
    // The nearest button that way, straight lines counting more than slants.
    std::string best;
    double bestScore = std::numeric_limits<double>::max();
    for (const std::string& name : names) {
        if (name == focused_) continue;
        const platform::Point to = centreOf(objectFor(*layer, name)->bounds(nullptr));
        const double along = (to.x - from.x) * dx + (to.y - from.y) * dy;
        const double across = std::abs((to.x - from.x) * dy - (to.y - from.y) * dx);
        if (along <= 2) continue;
        const double score = along + across * 2;
        if (score < bestScore) {
            bestScore = score;
            best = name;
        }
    }
    if (best.empty()) {
        // Nothing further that way: along the ring, onwards for right and down, back for left and up.
        const auto here = std::find(names.begin(), names.end(), focused_);
        if (here == names.end() || names.size() < 2) return;
        const auto i = static_cast<std::size_t>(here - names.begin());
        const bool onwards = dx > 0 || dy > 0;
        best = names[onwards ? (i + 1) % names.size() : (i + names.size() - 1) % names.size()];
    }
    focused_ = best;
    layer->remembered = best;
    place();
}

void FocusRing::press() {
    FocusLayer* layer = top();
    if (!layer) return;
    const auto object = objectFor(*layer, focused_);
    if (!object || !usable(*object)) return;
    const platform::Point at = centreOf(object->bounds(nullptr));
    pressing_ = true;
    stage_.pointerDown(at);
    stage_.pointerUp(at);
    pressing_ = false;
}

bool FocusRing::key(int keyCode, bool down) {
    if (!down && takenDown_.erase(keyCode) > 0) return true;
    FocusLayer* layer = top();
    if (layer && layer->capture && layer->capture(keyCode, down)) return true;
    if (!down) return false;
    if (!layer) return false;
    // A layer that was covered and uncovered, or a new one, gets the focus on its main action.
    if (shown_ && !onLayer(*layer)) show();
    const bool arrow = keyCode >= kLeft && keyCode <= kDown;
    bool taken = false;
    if (arrow && !shown_) {
        show();
        taken = shown_;
    } else if (arrow) {
        const int dx = keyCode == kLeft ? -1 : keyCode == kRight ? 1 : 0;
        const int dy = keyCode == kUp ? -1 : keyCode == kDown ? 1 : 0;
        const auto slider = layer->sliders.find(focused_);
        if (dx != 0 && slider != layer->sliders.end()) slider->second(dx);
        else move(dx, dy);
        taken = true;
    } else if (shown_ && (keyCode == kEnter || keyCode == kSpace)) {
        takenDown_.insert(keyCode);  // before the press: the press may open a layer that wants it
        press();
        followTop();
        return true;
    } else if (keyCode == kEscape && layer->back) {
        // Escape goes back whether or not the frame shows: a mouse player presses it too.
        takenDown_.insert(keyCode);
        const auto back = layer->back;  // the action may remove the layer
        back();
        followTop();
        return true;
    }
    if (taken) takenDown_.insert(keyCode);
    return taken;
}

void FocusRing::place() {
    FocusLayer* layer = top();
    const auto object = layer && shown_ ? objectFor(*layer, focused_) : nullptr;
    if (!object || !usable(*object)) {
        if (shown_) show();  // the button went: back to the main action, or hidden
        return;
    }
    if (focused_ != announced_) {
        announced_ = focused_;
        if (layer->onFocus) layer->onFocus(focused_);
    }
    const platform::Rect r = object->bounds(nullptr);
    if (highlight_->parent() != &stage_ || stage_.children().back() != highlight_) {
        highlight_->removeFromParent();
        stage_.addChild(highlight_);  // above every screen and panel
    }
    // Four corners round the button, named by where they sit.
    const struct {
        const char* name;
        double x, y;
    } corners[] = {{"topLeft", r.x - kMargin, r.y - kMargin},
                   {"topRight", r.x + r.width + kMargin, r.y - kMargin},
                   {"bottomRight", r.x + r.width + kMargin, r.y + r.height + kMargin},
                   {"bottomLeft", r.x - kMargin, r.y + r.height + kMargin}};
    for (const auto& c : corners)
        if (const auto corner = highlight_->childByName(c.name))
            corner->setPosition(std::clamp(c.x, kGlowReach, platform::Stage::kWidth - kGlowReach),
                                std::clamp(c.y, kGlowReach, platform::Stage::kHeight - kGlowReach));
    highlight_->setVisible(!covered_);
    // A slow glow, once a second.
    highlight_->setAlpha(0.85 + 0.15 * std::cos(pulse_ * 2 * 3.14159265358979 / 30));
}

void FocusRing::setCovered(bool covered) {
    covered_ = covered;
    highlight_->setVisible(!covered_);
}

void FocusRing::followTop() {
    if (!shown_) return;
    FocusLayer* layer = top();
    if (!layer) return hide();
    if (!onLayer(*layer)) return show();
    place();
}

void FocusRing::update() {
    ++pulse_;
    followTop();
}

}  // namespace game
