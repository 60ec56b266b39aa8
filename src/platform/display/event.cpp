/*
 * Keeps listeners in the order they were added and runs those matching an event, while letting
 * them change the list from inside a call. Additions append at once. Removals during a dispatch
 * only mark entries, and the outermost dispatch erases the marked ones when it ends.
 */
#include "platform/display/event.h"

#include <iterator>

namespace platform {

ListenerId ListenerList::add(EventType type, Listener fn) {
    const ListenerId id = nextId_++;
    entries_.push_back({id, type, std::move(fn)});
    return id;
}

bool ListenerList::remove(ListenerId id) {
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
        if (it->id != id || it->removed) continue;
        // A dispatch loop may be standing on this node, so erasing it now would leave that loop's
        // iterator dangling.
        if (dispatchDepth_ > 0) {
            it->removed = true;
            needsCompaction_ = true;
        } else {
            entries_.erase(it);
        }
        return true;
    }
    return false;
}

void ListenerList::removeAll() {
    if (dispatchDepth_ > 0) {
        for (Entry& e : entries_) e.removed = true;
        needsCompaction_ = true;
    } else {
        entries_.clear();
    }
}

bool ListenerList::has(EventType type) const {
    for (const Entry& e : entries_)
        if (e.type == type && !e.removed) return true;
    return false;
}

void ListenerList::dispatch(Event& event) {
    if (entries_.empty()) return;
    // Ends the dispatch also when a listener throws, so removals made meanwhile still happen.
    struct Depth {
        ListenerList& list;
        explicit Depth(ListenerList& l) : list(l) { ++list.dispatchDepth_; }
        ~Depth() {
            // Dispatches can nest: an inner one taking the depth from 2 to 1 leaves marked nodes
            // alone, because the outer loop is still walking them.
            if (--list.dispatchDepth_ == 0 && list.needsCompaction_) list.compact();
        }
        Depth(const Depth&) = delete;
        Depth& operator=(const Depth&) = delete;
    } depth(*this);
    // Listeners added by a listener land after `last` and wait for the next dispatch.
    const auto last = std::prev(entries_.end());
    // `last` is a real node, not the end, so it is tested after its own listener has had its turn.
    for (auto it = entries_.begin();; ++it) {
        if (!it->removed && it->type == event.type) it->fn(event);
        if (it == last) break;
    }
}

void ListenerList::compact() {
    entries_.remove_if([](const Entry& e) { return e.removed; });
    needsCompaction_ = false;
}

}  // namespace platform
