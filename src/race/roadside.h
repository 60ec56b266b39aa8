#pragma once

#include <string_view>

namespace game {

// The leg piece (bridge support) a theme stands on tile place u (0..9 within its block of ten)
// for the strip's digit 4 (kEmptyDigit for a four-digit code, kMissingDigit past the last code);
// "" when none. A theme's "other" rule covers every digit 4 not listed before it, "9" included.
std::string_view legPieceFor(std::string_view theme, char digit4, int tileInBlock);

// The nitro pickup clip for the pickup digits of a code: "Collection1_N" for kind "1" and number
// "1".."9"; "" otherwise.
std::string_view pickupPieceFor(char pickupNumber, char pickupKind);

}  // namespace game
