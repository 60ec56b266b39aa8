#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/display_object.h"
#include "platform/display/listener_group.h"
#include "platform/display/shape.h"
#include "platform/display/text_field.h"

namespace game {

// The files a chosen track's race reads that may still be on their way (a browser fetches each
// track's art and the race music when the track is chosen), and the wait for them over the closed
// transition into the race: a bar that moves with the bytes received, or the failure with "TRY
// AGAIN" and "BACK TO MAP". The race never starts before every file is here.
struct RaceDownload {
    std::vector<std::string> files;  // paths, as the game reads them
    // The wait's panel, while it shows.
    std::shared_ptr<platform::DisplayObject> panel;
    std::shared_ptr<platform::Shape> bar;
    std::shared_ptr<platform::TextField> line;
    std::shared_ptr<platform::DisplayObject> retryButton;
    std::shared_ptr<platform::DisplayObject> backButton;
    platform::ListenerGroup handlers;
    bool failedShown = false;  // the panel shows the failure (else the progress)
    bool focusOffered = false;  // the keys reach its buttons
    std::uint64_t received = 0, total = 0;  // bytes, as last shown

    bool waiting() const { return panel != nullptr; }
};

}  // namespace game
