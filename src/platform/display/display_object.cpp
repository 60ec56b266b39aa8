/*
 * Keeps a tree of shared children with raw parent back links, and answers placement, bounds and
 * hit questions by walking it. Adding and removing update the child list and parent_ together,
 * then call onChildrenChanged; a child that arrives under a stage is notified last, once its links
 * are complete. Walks up parent_ find the root and its transform, while recursion down the
 * children carries an accumulated transform. No transform or bounds are cached, so a changed
 * position counts at once.
 */
#include "platform/display/display_object.h"

#include <algorithm>
#include <cmath>

#include "platform/display/stage.h"

namespace platform {

// Children can outlive this object through other shared pointers, so their back links are cleared
// before they dangle.
DisplayObject::~DisplayObject() {
    for (const Ptr& child : children_) child->parent_ = nullptr;
}

void DisplayObject::setRotation(double degrees) {
    // fmod keeps the sign and leaves a value strictly between -360 and 360, so one correction is
    // enough: 270 becomes -90, and -180 becomes 180.
    double r = std::fmod(degrees, 360.0);
    if (r > 180) r -= 360;
    if (r <= -180) r += 360;
    rotation_ = r;
}

void DisplayObject::attach(const Ptr& child) {
    if (child->parent_) child->parent_->removeChild(child.get());
    child->parent_ = this;
}

void DisplayObject::addChild(const Ptr& child) { addChildAt(child, children_.size()); }

void DisplayObject::addChildAt(const Ptr& child, std::size_t index) {
    if (!child || child.get() == this || child->contains(this)) return;  // no cycles
    if (child->parent_ == this) {
        // Re-adding a child moves it; the index refers to the list without it, like the runtime.
        auto it = std::find(children_.begin(), children_.end(), child);
        children_.erase(it);
        // The index is clamped after the erase: moving A to index 2 in A, B, C gives B, C, A.
        children_.insert(children_.begin() + static_cast<long>(std::min(index, children_.size())), child);
        onChildrenChanged();
        return;
    }
    attach(child);
    children_.insert(children_.begin() + static_cast<long>(std::min(index, children_.size())), child);
    onChildrenChanged();
    // A move within the same parent returned earlier and sends no event; a move from another
    // parent sends AddedToStage again, even on the same stage.
    if (onStage()) child->notifyAddedToStage();
}

bool DisplayObject::removeChild(const DisplayObject* child) {
    // The pointer is only compared, so null or an object from elsewhere simply finds no match.
    auto it = std::find_if(children_.begin(), children_.end(), [child](const Ptr& c) { return c.get() == child; });
    if (it == children_.end()) return false;
    const Ptr keep = *it;  // the child may be released by the erase; finish with it first
    keep->parent_ = nullptr;
    children_.erase(it);
    onChildrenChanged();
    return true;
}

void DisplayObject::removeAllChildren() {
    for (const Ptr& child : children_) child->parent_ = nullptr;
    children_.clear();  // keeps capacity: the road rebuild empties and refills a layer every frame
    onChildrenChanged();
}

void DisplayObject::removeFromParent() {
    if (parent_) parent_->removeChild(this);
}

bool DisplayObject::contains(const DisplayObject* descendant) const {
    for (const DisplayObject* o = descendant; o; o = o->parent_)
        if (o == this) return true;
    return false;
}

long DisplayObject::childIndex(const DisplayObject* child) const {
    for (std::size_t i = 0; i < children_.size(); ++i)
        if (children_[i].get() == child) return static_cast<long>(i);
    return -1;
}

DisplayObject::Ptr DisplayObject::childByName(std::string_view name) const {
    for (const Ptr& c : children_)
        if (c->name_ == name) return c;
    return nullptr;
}

DisplayObject::Ptr DisplayObject::findByPath(std::string_view path) const {
    const DisplayObject* at = this;
    Ptr found;
    // For "panel/ok_btn" the first pass finds panel and leaves "ok_btn"; the second finds no
    // slash, so substr takes the rest. An empty path yields null, and a trailing slash is ignored.
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        found = at->childByName(path.substr(0, slash));
        if (!found) return nullptr;
        at = found.get();
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return found;
}

Stage* DisplayObject::stage() const {
    const DisplayObject* root = this;
    while (root->parent_) root = root->parent_;
    // const_cast: the stage is the mutable root of the tree this object is in.
    return dynamic_cast<Stage*>(const_cast<DisplayObject*>(root));
}

void DisplayObject::notifyAddedToStage() {
    Event e;
    e.type = EventType::AddedToStage;
    e.target = this;
    e.currentTarget = this;
    const Ptr keep = weak_from_this().lock();
    listeners_.dispatch(e);
    // By index, holding each child: a listener may change the children (no copy of the list, so
    // adding a piece to the stage allocates nothing).
    for (std::size_t i = 0; i < children_.size(); ++i) {
        const Ptr child = children_[i];
        child->notifyAddedToStage();
    }
}

Affine DisplayObject::concatenatedTransform() const {
    Affine m = localTransform();
    // Each ancestor multiplies from the left because its transform applies after those below it.
    for (const DisplayObject* p = parent_; p; p = p->parent_) m = p->localTransform() * m;
    return m;
}

void DisplayObject::unionBounds(const Affine& toSpace, Rect& out) const {
    out = out.united(toSpace.mapRect(ownBounds()));
    for (const Ptr& c : children_) c->unionBounds(toSpace * c->localTransform(), out);
}

Rect DisplayObject::bounds(const DisplayObject* space) const {
    // Own coordinates -> stage -> target space.
    const Affine toStage = concatenatedTransform();
    // Going through the root lets the target be any object in the same tree, not just an ancestor.
    const Affine toSpace = space ? space->concatenatedTransform().inverted() * toStage : toStage;
    Rect out;
    unionBounds(toSpace, out);
    // An object that draws nothing still reports where its origin lies, as a rectangle of zero
    // size.
    if (out.empty()) {
        const Point p = toSpace.apply({0, 0});
        return {p.x, p.y, 0, 0};
    }
    return out;
}

Rect DisplayObject::boundsUnder(const Affine& parentToTarget) const {
    Rect out;
    unionBounds(parentToTarget * localTransform(), out);
    return out;
}

double DisplayObject::width() const {
    Rect r;
    unionBounds(localTransform(), r);
    return r.width;
}

double DisplayObject::height() const {
    Rect r;
    unionBounds(localTransform(), r);
    return r.height;
}

void DisplayObject::setWidth(double w) {
    const double current = width();
    // Scales by ratio: an unrotated object 50 wide at scaleX 0.5, asked for 100, ends at scaleX 1.
    // With no drawn width there is no ratio to form, and the scale stays as it is.
    if (current > 0) scaleX_ *= w / current;
}

void DisplayObject::setHeight(double h) {
    const double current = height();
    if (current > 0) scaleY_ *= h / current;
}

bool DisplayObject::hitTestObject(const DisplayObject& other) const {
    return bounds(nullptr).intersects(other.bounds(nullptr));
}

bool DisplayObject::hitPieces(const Affine& toStage, Point p) const {
    const Rect own = ownBounds();
    // The point is taken into local coordinates, so a rotated piece is tested against its own
    // rectangle and not the larger box around it.
    if (!own.empty() && own.contains(toStage.inverted().apply(p))) return true;
    for (const Ptr& c : children_)
        if (c->visible_ && c->hitPieces(toStage * c->localTransform(), p)) return true;
    return false;
}

bool DisplayObject::hitTestPoint(double stageX, double stageY, bool shapeFlag) const {
    if (!shapeFlag) return bounds(nullptr).contains({stageX, stageY});
    return hitPieces(concatenatedTransform(), {stageX, stageY});
}

void DisplayObject::dispatchEvent(Event& event) {
    const Ptr keep = weak_from_this().lock();  // a listener may release this object
    // Only currentTarget is filled in here; the caller sets the event's type and target.
    event.currentTarget = this;
    listeners_.dispatch(event);
}

}  // namespace platform
