#pragma once

#include <memory>
#include <vector>

#include "platform/display/display_object.h"

namespace platform {

// Listeners one owner put on display objects, taken off together when the owner says so or goes.
// A screen or a panel holds one group per set of handlers it attaches and detaches as a whole, so
// no handler can outlive the state it reaches. Targets are held weakly: an object that has gone
// takes its listeners with it and is skipped.
class ListenerGroup {
public:
    ListenerGroup() = default;
    ~ListenerGroup() { clear(); }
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

    // Adds `fn` to `target` for `type`; a null target is ignored (art that lacks the child).
    void add(const std::shared_ptr<DisplayObject>& target, EventType type, Listener fn) {
        if (!target) return;
        entries_.push_back({target, target->addEventListener(type, std::move(fn))});
    }

    // Takes every listener of the group off its object. Safe to call during a dispatch and twice.
    void clear() {
        std::vector<Entry> entries = std::move(entries_);
        entries_.clear();
        for (const Entry& e : entries)
            if (const auto target = e.target.lock()) target->removeEventListener(e.id);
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
