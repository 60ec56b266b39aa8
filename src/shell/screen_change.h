#pragma once

#include <functional>
#include <memory>

#include "platform/display/clip.h"

namespace game {

// A change between full screens while it runs: the closing transition covers the stage, `swap`
// runs under it, the opening transition uncovers the new screen, then `arrive` runs. At most one
// change runs at a time.
struct ScreenChange {
    std::shared_ptr<platform::Clip> transition1;  // the closing transition while it plays
    std::shared_ptr<platform::Clip> transition2;  // the opening transition while it plays
    std::function<void()> swap;
    std::function<void()> arrive;
    // Asked every frame once the closing transition has finished: while it holds, the swap waits
    // under the closed transition (the files the next screen reads are still on their way).
    std::function<bool()> holdSwap;

    bool running() const { return transition1 || transition2; }
};

}  // namespace game
