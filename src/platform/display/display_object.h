#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/display/clip_geometry.h"
#include "platform/display/color.h"
#include "platform/display/event.h"
#include "platform/display/geometry.h"

namespace platform {

class Stage;
class DrawListBuilder;


// A node of the display tree: a container with a transform, alpha, visibility, a colour effect,
// input flags, listeners and children. Objects are always held by shared_ptr (create them with
// std::make_shared); a parent owns its children, a child knows its parent without owning it.
class DisplayObject : public std::enable_shared_from_this<DisplayObject> {
public:
    using Ptr = std::shared_ptr<DisplayObject>;

    DisplayObject() = default;
    virtual ~DisplayObject();
    DisplayObject(const DisplayObject&) = delete;
    DisplayObject& operator=(const DisplayObject&) = delete;

    // --- identity -----------------------------------------------------------------------------
    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    // The clip class this object was built from ("" for plain containers).
    const std::string& className() const { return className_; }
    void setClassName(std::string name) { className_ = std::move(name); }

    // --- transform, in the parent's coordinates; rotation in degrees, clockwise -------------------
    double x() const { return x_; }
    double y() const { return y_; }
    double scaleX() const { return scaleX_; }
    double scaleY() const { return scaleY_; }
    double rotation() const { return rotation_; }
    void setX(double v) { x_ = v; }
    void setY(double v) { y_ = v; }
    void setPosition(double x, double y) { x_ = x; y_ = y; }
    void setScaleX(double v) { scaleX_ = v; }
    void setScaleY(double v) { scaleY_ = v; }
    void setScale(double v) { scaleX_ = scaleY_ = v; }
    // Normalised into (-180, 180] like an authored-clip runtime.
    void setRotation(double degrees);

    double alpha() const { return alpha_; }
    void setAlpha(double v) { alpha_ = v; }
    bool visible() const { return visible_; }
    void setVisible(bool v) { visible_ = v; }

    const ColorEffect& colorEffect() const { return effect_; }
    void setColorEffect(const ColorEffect& e) { effect_ = e; }
    void setTint(Rgb colour, double amount) { effect_.tint = colour; effect_.tintAmount = amount; }
    void setBrightness(double b) { effect_.brightness = b; }

    // --- input flags ----------------------------------------------------------------------------
    // Whether the object itself can be the target of pointer events, whether its children can,
    // and whether the pointer shows a hand over it.
    bool takesInput() const { return takesInput_; }
    void setTakesInput(bool v) { takesInput_ = v; }
    bool childrenTakeInput() const { return childrenTakeInput_; }
    void setChildrenTakeInput(bool v) { childrenTakeInput_ = v; }
    bool handCursor() const { return handCursor_; }
    void setHandCursor(bool v) { handCursor_ = v; }

    // --- children -------------------------------------------------------------------------------
    // Adding a child that has another parent moves it here (at the top, or at `index`).
    void addChild(const Ptr& child);
    void addChildAt(const Ptr& child, std::size_t index);
    // Removing an object that is not a child is harmless and returns false.
    bool removeChild(const DisplayObject* child);
    void removeAllChildren();
    // Room for this many children without growing: a container refilled every frame.
    void reserveChildren(std::size_t count) { children_.reserve(count); }
    bool contains(const DisplayObject* descendant) const;  // true for itself too, like the runtime
    std::size_t numChildren() const { return children_.size(); }
    const std::vector<Ptr>& children() const { return children_; }
    const Ptr& childAt(std::size_t index) const { return children_.at(index); }
    long childIndex(const DisplayObject* child) const;  // -1 when not a child
    // First direct child with that name, or null.
    Ptr childByName(std::string_view name) const;
    // A path of names separated by '/', e.g. "panel/ok_btn"; null when any step is missing.
    Ptr findByPath(std::string_view path) const;
    // Typed lookups; null when missing or of another type.
    template <class T>
    std::shared_ptr<T> child(std::string_view name) const {
        return std::dynamic_pointer_cast<T>(childByName(name));
    }
    DisplayObject* parent() const { return parent_; }
    void removeFromParent();

    // The stage this object is shown on, or null when it is not on the display.
    Stage* stage() const;
    bool onStage() const { return stage() != nullptr; }

    // --- geometry -------------------------------------------------------------------------------
    Affine localTransform() const { return Affine::fromParts(x_, y_, scaleX_, scaleY_, rotation_); }
    // Local coordinates to the root's (stage) coordinates.
    Affine concatenatedTransform() const;
    Point localToGlobal(Point p) const { return concatenatedTransform().apply(p); }
    Point globalToLocal(Point p) const { return concatenatedTransform().inverted().apply(p); }
    // Bounding box of everything this object draws, in the coordinates of `space` (null = stage).
    // Invisible children count, as they do for an authored-clip runtime's bounds.
    Rect bounds(const DisplayObject* space) const;
    // Bounding box of everything this object draws when its parent's coordinates map to the
    // target space by `parentToTarget`: for objects placed but not yet added to their container.
    Rect boundsUnder(const Affine& parentToTarget) const;
    // Width and height as drawn in the parent's coordinates (bounds in the parent's space).
    double width() const;
    double height() const;
    // Sets the scale so the drawn width/height becomes `w`/`h`.
    void setWidth(double w);
    void setHeight(double h);
    // Overlap of the two objects' stage-space bounding boxes.
    bool hitTestObject(const DisplayObject& other) const;
    // Whether the stage point lies in this object's stage-space bounding box (shapeFlag false) or
    // on something it draws (shapeFlag true: the bounds of its individual pieces).
    bool hitTestPoint(double stageX, double stageY, bool shapeFlag = false) const;

    // --- events ---------------------------------------------------------------------------------
    ListenerId addEventListener(EventType type, Listener fn) { return listeners_.add(type, std::move(fn)); }
    bool removeEventListener(ListenerId id) { return listeners_.remove(id); }
    void removeAllEventListeners() { listeners_.removeAll(); }
    bool hasEventListener(EventType type) const { return listeners_.has(type); }
    // Runs this object's own listeners (no bubbling).
    void dispatchEvent(Event& event);

    // --- drawing --------------------------------------------------------------------------------
    // The band of the parent's coordinates this object and its children are drawn in; what lies
    // outside is cut away, following the parent's rotation. Drawing only: bounds and hit tests
    // still see the whole object. Open by default; an empty band draws nothing.
    const ClipBand& clipBand() const { return clipBand_; }
    void setClipBand(const ClipBand& band) { clipBand_ = band; }

    // The bounds of what this object itself draws (not its children), in its own coordinates.
    virtual Rect ownBounds() const { return {}; }
    // Appends what this object itself draws (not its children) to the draw list.
    virtual void emitDrawItems(DrawListBuilder&) const {}
    // Called once per display frame for objects on the stage; clips advance their timeline.
    virtual void advanceFrame() {}

protected:
    virtual void onChildrenChanged() {}
    void notifyAddedToStage();

private:
    void unionBounds(const Affine& toSpace, Rect& out) const;
    bool hitPieces(const Affine& toStage, Point p) const;
    void attach(const Ptr& child);

    std::string name_;
    std::string className_;
    double x_ = 0, y_ = 0, scaleX_ = 1, scaleY_ = 1, rotation_ = 0;
    double alpha_ = 1;
    bool visible_ = true;
    ColorEffect effect_{};
    ClipBand clipBand_{};
    bool takesInput_ = true;
    bool childrenTakeInput_ = true;
    bool handCursor_ = false;
    std::vector<Ptr> children_;
    DisplayObject* parent_ = nullptr;  // non-owning back link
    ListenerList listeners_;
};

}  // namespace platform
