#pragma once

#include <string>

namespace game {

// A track's theme, time limit and tile codes as one JSON object: {"trackTheme", "timeLimit",
// "trackCodes"}. The slot is 1..15.
std::string trackJson(int slot);

}  // namespace game
