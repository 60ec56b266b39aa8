#pragma once

#include <span>
#include <string_view>

#include "tracks/track_table.h"

namespace game {

// The built-in data of one track, loaded when a race is about to start.
struct TrackData {
    std::string_view theme;      // scenery: background, ground colours, road and roadside pieces
    double timeLimit;            // seconds allowed for the race
    std::span<const int> codes;  // tile codes, read with race/track_codes.h
};

// The track of a slot 1..15; any other slot throws std::out_of_range.
const TrackData& trackData(int slot);

// The fifteen theme names, slot order ("desert1" is slot 1, "ada2" slot 15).
std::span<const std::string_view> themeNames();

}  // namespace game
