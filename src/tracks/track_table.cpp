#include "tracks/track_table.h"

#include <charconv>
#include <stdexcept>
#include <string>
#include <system_error>

namespace game {

namespace {

// The career's economy. Prices fall into five tiers, each with one set of prizes and one stake:
//   "0"    prizes 600/400/200,    bet "0"     (shown as tracks 1 and 2, open from the start)
//   "500"  prizes 800/600/400,    bet "200"   (tracks 3 to 6)
//   "1000" prizes 1800/1500/1200, bet "400"   (tracks 7 to 9)
//   "1500" prizes 3000/2500/2000, bet "600"   (tracks 10 to 13; track 10 stakes only "400")
//   "2000" prizes 5000/4000/3000, bet "1000"  (tracks 14 and 15)
// Ten rows name a rival, each rival exactly once.
constexpr std::array<TrackRow, kTrackCount> kTrackTable = {{
    {"6", "500", "800", "600", "400", "200", "bruise lee"},                 // 1  desert1
    {"7", "1000", "1800", "1500", "1200", "400", ""},                      // 2  desert2
    {"11", "1500", "3000", "2500", "2000", "600", "ponzi"},                // 3  desert3
    {"13", "1500", "3000", "2500", "2000", "600", "sir bowel moriarty"},   // 4  ufos1
    {"5", "500", "800", "600", "400", "200", ""},                          // 5  ufos2
    {"14", "2000", "5000", "4000", "3000", "1000", "pimple"},              // 6  kubbe1
    {"4", "500", "800", "600", "400", "200", ""},                          // 7  kubbe2
    {"12", "1500", "3000", "2500", "2000", "600", "ed puke"},              // 8  missile
    {"3", "500", "800", "600", "400", "200", "the girl next door"},        // 9  kemer
    {"15", "2000", "5000", "4000", "3000", "1000", "the morgue assistant"},  // 10 city1
    {"1", "0", "600", "400", "200", "0", ""},                              // 11 city2
    {"10", "1500", "3000", "2500", "2000", "400", "the dean of bean"},     // 12 city3
    {"2", "0", "600", "400", "200", "0", ""},                              // 13 city4
    {"8", "1000", "1800", "1500", "1200", "400", "tracy no mercy"},        // 14 ada1
    {"9", "1000", "1800", "1500", "1200", "400", "frodo"},                 // 15 ada2
}};

}  // namespace

const std::array<TrackRow, kTrackCount>& trackTable() {
    return kTrackTable;
}

const TrackRow& trackRow(int slot) {
    if (slot < 1 || slot > kTrackCount) {
        throw std::out_of_range("no track in slot " + std::to_string(slot) + " (slots are 1 to 15)");
    }
    return kTrackTable[static_cast<std::size_t>(slot - 1)];
}

int wholeNumber(std::string_view decimalText) {
    int value = 0;
    const char* begin = decimalText.data();
    const char* end = begin + decimalText.size();
    // from_chars accepts a leading '-', which is no part of a money text.
    const bool digitsOnly = !decimalText.empty() && decimalText.front() != '-';
    const auto [stop, error] = digitsOnly ? std::from_chars(begin, end, value)
                                          : std::from_chars_result{begin, std::errc::invalid_argument};
    if (error != std::errc{} || stop != end) {
        throw std::invalid_argument("not a whole number: \"" + std::string(decimalText) + "\"");
    }
    return value;
}

}  // namespace game
