#pragma once

#include <string_view>

#include "platform/display/color.h"

namespace game {

// What a theme draws behind the road: the background clip class (two copies wrap sideways) and
// the colours of the ground fill's base and lower rectangles.
struct ThemeScenery {
    std::string_view backgroundClass;
    platform::Rgb base;
    platform::Rgb ground;
};

// The scenery of a theme; an unknown theme name gets the "desert3" scenery.
const ThemeScenery& sceneryFor(std::string_view theme);

}  // namespace game
