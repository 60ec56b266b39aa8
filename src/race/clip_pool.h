#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/assets/clip_library.h"
#include "platform/display/clip.h"

namespace game {

// Instances of one clip class reused from frame to frame. The road is rebuilt from nothing every
// frame; handing out the same objects again keeps a steady frame free of allocation. `acquire`
// returns an instance reset to a fresh one's state (position, scale, rotation, alpha, visibility,
// clip band, frame 1); `releaseAll` makes every instance available again once the frame has let go of them.
class ClipPool {
public:
    ClipPool() = default;
    ClipPool(const platform::ClipLibrary& library, std::string className);

    const std::string& className() const { return className_; }
    bool valid() const { return library_ != nullptr; }

    const std::shared_ptr<platform::Clip>& acquire();
    // Makes instances until the pool holds `count`, so that acquiring that many in a frame
    // allocates nothing.
    void reserve(std::size_t count);
    void releaseAll() { used_ = 0; }
    // Instances handed out since the last release. A picture drawn between two frames takes its
    // pieces after the frame's (`used`, then `releaseTo` that count), leaving the frame's own alone.
    std::size_t used() const { return used_; }
    void releaseTo(std::size_t count) { used_ = std::min(used_, count); }
    std::size_t size() const { return instances_.size(); }

private:
    const platform::ClipLibrary* library_ = nullptr;  // non-owning; outlives the race
    std::string className_;
    std::vector<std::shared_ptr<platform::Clip>> instances_;
    std::size_t used_ = 0;
};

}  // namespace game
