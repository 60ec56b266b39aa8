#include "platform/display/pressables.h"

#include <algorithm>

#include "platform/display/stage.h"

namespace platform {

namespace {

bool listensForPresses(const DisplayObject& o) {
    return o.hasEventListener(EventType::PointerDown) || o.hasEventListener(EventType::PointerUp);
}

bool isButtonName(const std::string& name) { return name.size() > 4 && name.ends_with("_btn"); }

bool subtreeListens(const DisplayObject& o) {
    if (listensForPresses(o)) return true;
    return std::any_of(o.children().begin(), o.children().end(), [](const auto& c) { return c->visible() && subtreeListens(*c); });
}

// Walks the tree in drawing order, collecting candidates; `inputAllowed` says whether the
// ancestors let pointer events reach this object, `ancestorListens` whether one of them hears
// presses.
void collect(const DisplayObject& o, bool ancestorListens, std::vector<Pressable>& out) {
    if (!o.visible()) return;
    if (!o.takesInput() && !o.childrenTakeInput()) return;  // nothing in here can be hit
    const bool listens = listensForPresses(o);
    if (!o.name().empty()) {
        const bool pressable = listens || (isButtonName(o.name()) && (ancestorListens || subtreeListens(o)));
        if (pressable) {
            const Rect r = o.bounds(nullptr);
            if (!r.empty()) out.push_back({o.name(), r, &o});
        }
    }
    for (const auto& child : o.children()) collect(*child, ancestorListens || listens, out);
}

}  // namespace

std::vector<Pressable> findPressables(Stage& stage) {
    std::vector<Pressable> found;
    if (stage.pressesHeld()) return found;  // a panel has just closed: nothing takes a press yet
    for (const auto& child : stage.children()) collect(*child, false, found);
    std::reverse(found.begin(), found.end());  // drawing order reversed: topmost first
    return found;
}

bool topmostAtCentre(Stage& stage, const DisplayObject& object) {
    const Rect r = object.bounds(nullptr);
    const Point centre{r.x + r.width / 2, r.y + r.height / 2};
    const DisplayObject* target = stage.pointerTarget(centre);
    // The press lands on the object, on something inside it, or on an ancestor that takes its
    // children's presses itself.
    return target != &stage && (object.contains(target) || target->contains(&object));
}

}  // namespace platform
