#pragma once

#include <array>
#include <memory>
#include <string_view>

#include "platform/display/clip.h"
#include "platform/display/edge_anchors.h"
#include "platform/display/geometry.h"

namespace game {

// Where the 640x480 stage meets an output of another shape. With the shape kept, the output shows
// more than the stage on its longer side (Stage::visibleRect); what must reach the output's edges
// is laid out again whenever that part or the screen changes: the race HUD and touch controls keep
// to the corners, shades and transitions cover the whole output, and the 4:3 menus stand over a
// dimmed, enlarged copy of their own backdrop. With exactly the stage visible nothing moves.
struct ViewFit {
    platform::Rect laidOutFor{0, 0, 640, 480};  // the visible part of the last layout
    std::string_view backdropClass;              // the backdrop shown now; empty for none
    std::shared_ptr<platform::Clip> backdrop;    // at the bottom of the game clip, under every screen
    // The shadows the 4:3 screen casts on the backdrop: left, right, top, bottom.
    std::array<std::shared_ptr<platform::Clip>, 4> edgeShades;
    platform::EdgeAnchors hud;                   // the race HUD's own children
    platform::EdgeAnchors touch;                 // the race's touch controls
};

// Where the objects the fit moves stand on the 640x480 stage.
inline constexpr double kFullScreenButtonX = 10;  // the race's full-screen button, left of the speed box
inline constexpr double kTransitionScale = 1.17;
inline constexpr platform::Point kClosingTransitionHome{640, 480};  // turned half a turn about the centre
inline constexpr platform::Point kOpeningTransitionHome{0, 0};

// How much of an enlarged backdrop's colour gives way to black, so the 4:3 screen stands out.
inline constexpr double kBackdropShade = 0.45;

}  // namespace game
