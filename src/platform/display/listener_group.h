#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "platform/display/display_object.h"

namespace platform {

// The listeners one screen or panel puts on display objects, held together so that they all go
// with their owner: `clear` (or the destructor) removes every one still attached. An object that
// is already gone is skipped, so the group may outlive the objects it listened to.
class ListenerGroup {
public:
    ListenerGroup() = default;
    ListenerGroup(const ListenerGroup&) = delete;
    ListenerGroup& operator=(const ListenerGroup&) = delete;
    ListenerGroup(ListenerGroup&& other) noexcept : entries_(std::move(other.entries_)) { other.entries_.clear(); }
    ListenerGroup& operator=(ListenerGroup&& other) noexcept {
        if (this != &other) {
            clear();
            entries_ = std::move(other.entries_);
            other.entries_.clear();
        }
        return *this;
    }
    ~ListenerGroup() { clear(); }

    // Adds `fn` on `target` (ignored when `target` is null, so optional art children need no
    // test at every call).
    void add(const std::shared_ptr<DisplayObject>& target, EventType type, Listener fn) {
        if (!target) return;
        entries_.push_back({target, target->addEventListener(type, std::move(fn))});
    }
    // Removes every listener of the group from the objects still alive.
    void clear() {
        for (const Entry& e : entries_)
            if (const auto target = e.target.lock()) target->removeEventListener(e.id);
        entries_.clear();
    }
    bool empty() const { return entries_.empty(); }
    std::size_t size() const { return entries_.size(); }

private:
    struct Entry {
        std::weak_ptr<DisplayObject> target;
        ListenerId id;
    };
    std::vector<Entry> entries_;
};

}  // namespace platform
