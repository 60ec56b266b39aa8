#pragma once

#include <string_view>

namespace game {

// The clip classes a theme draws its road with: the two road pieces placed on sub-steps 0 and 5,
// and the per-strip piece laid on every strip, chosen by the strip's digit 4.
struct ThemeRoadPieces {
    std::string_view road1;
    std::string_view road2;
    std::string_view stripForEmpty;  // four-digit code: digit 4 empty
    std::string_view stripForLine;   // digit 4 "9": start and finish line
    std::string_view stripForOther;  // any other digit 4, including a missing code
};

// The pieces of a theme; an unknown theme name gets the "desert3" pieces.
const ThemeRoadPieces& roadPiecesFor(std::string_view theme);

}  // namespace game
