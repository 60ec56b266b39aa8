#pragma once

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/display/display_object.h"
#include "platform/display/stage.h"

namespace game {

// What one screen or panel offers to the keyboard and the controller: its buttons by name (paths
// under `owner`), the action of escape / B, and the sliders that left and right turn. The layer
// lives as long as `owner` is on the stage, and sleeps while `owner` is hidden (a panel that is
// part of its screen and shown only when open).
struct FocusLayer {
    std::weak_ptr<platform::DisplayObject> owner;
    std::vector<std::string> order;      // the buttons ("" is the owner itself); the first is the main action
    std::function<std::string()> start;  // where the focus starts, when not the first button
    std::function<void()> back;          // escape / B; none: those keys do what they did
    std::map<std::string, std::function<void(int step)>> sliders;  // left -1, right +1
    // Sees every key first while the layer is on top (a panel waiting for a key to bind); returns
    // true when it takes the key.
    std::function<bool(int keyCode, bool down)> capture;
    std::function<void(const std::string& name)> onFocus;  // the focus has come to a button
    std::string remembered;  // where the focus was last on this layer (kept by the ring)
};

// One keyboard focus over the topmost screen's buttons, shown as a highlight frame around the
// focused button. The first arrow key (or d-pad or stick, which arrive as arrows) only shows it,
// on the screen's main action; later arrows move it to the nearest button that way (wrapping
// along the order at an edge); enter and space press the focused button as a pointer press at
// its centre would; escape runs the layer's back action, shown or not. Using the pointer hides it,
// and while it is hidden every other key does what it did without it.
class FocusRing {
public:
    static constexpr int kLeft = 37, kUp = 38, kRight = 39, kDown = 40, kEnter = 13, kSpace = 32, kEscape = 27;

    // `highlight` is put on the stage above everything when shown.
    FocusRing(platform::Stage& stage, std::shared_ptr<platform::DisplayObject> highlight);
    ~FocusRing() { highlight_->removeFromParent(); }
    FocusRing(const FocusRing&) = delete;
    FocusRing& operator=(const FocusRing&) = delete;

    // Puts a layer on top (replacing one with the same owner).
    void push(FocusLayer layer);
    void remove(const platform::DisplayObject* owner);

    // The stage's key filter: true when the focus took the key.
    bool key(int keyCode, bool down);
    // A real pointer was used: the focus hides until the next arrow.
    void pointerUsed();
    // Once per frame: layers whose owner has gone are dropped; the highlight follows its button.
    void update();

    // While covered (a screen change running), the frame is not drawn; the focus stays where it
    // is and shows again once uncovered.
    void setCovered(bool covered);

    bool shown() const { return shown_; }
    // The focused button's name on the top layer ("" when hidden or no layer).
    std::string focused() const { return shown_ ? focused_ : ""; }
    // The names the top layer can focus now, in its order.
    std::vector<std::string> focusable();
    bool pressing() const { return pressing_; }
    // Shows the focus on a button of the top layer (nothing when it cannot take the focus).
    void focusOn(const std::string& name);

private:
    FocusLayer* top();
    std::shared_ptr<platform::DisplayObject> objectFor(const FocusLayer& layer, const std::string& name) const;
    bool usable(const platform::DisplayObject& object) const;
    void show();
    void hide();
    void move(int dx, int dy);
    void press();
    void place();
    // A shown focus goes to the top layer when that has changed (a panel opened or closed).
    void followTop();

    platform::Stage& stage_;
    std::shared_ptr<platform::DisplayObject> highlight_;
    std::vector<FocusLayer> layers_;
    std::weak_ptr<platform::DisplayObject> focusOwner_;  // the owner of the layer the focus is on
    bool onLayer(const FocusLayer& layer) const {
        const auto owner = focusOwner_.lock();
        return owner && owner == layer.owner.lock();
    }
    std::string focused_;
    std::string announced_;  // the button the layer was last told of
    bool shown_ = false;
    bool pressing_ = false;     // a press made by the focus is under way: not a pointer use
    bool covered_ = false;      // a screen change runs over everything: no frame drawn
    std::set<int> takenDown_;   // keys whose down the focus took: their up is taken too
    int pulse_ = 0;
};

}  // namespace game
