#pragma once

#include <array>
#include <string_view>

namespace game {

// One row of the track catalogue. Every value is text, shown exactly as stored; money values are
// decimal texts, read with wholeNumber where money is compared or moved.
struct TrackRow {
    std::string_view tN;           // number shown to the player (not the slot)
    std::string_view unlockPrice;  // "0", "500", "1000", "1500" or "2000"
    std::string_view first;        // prize for place 1
    std::string_view second;       // prize for place 2
    std::string_view third;        // prize for place 3
    std::string_view bet;          // stake of a single bet; a double bet stakes twice this
    std::string_view rival;        // rival who can be challenged here; "" for none
};

inline constexpr int kTrackCount = 15;

// The fifteen rows, row slot - 1 for slots 1..15. Fixed for the life of the program.
const std::array<TrackRow, kTrackCount>& trackTable();

// The row of a slot 1..15; any other slot throws std::out_of_range.
const TrackRow& trackRow(int slot);

// The value of a decimal text of digits only: "1500" -> 1500. Any other text (empty, a sign,
// spaces, letters, too large for an int) throws std::invalid_argument naming the text.
int wholeNumber(std::string_view decimalText);

}  // namespace game
