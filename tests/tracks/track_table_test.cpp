/*
 * Checks the table of track prices, prizes, stakes and rivals, and the wholeNumber parser that
 * turns its texts into integers. Rows are reached by slot, counted from 1, while tN is the number
 * shown to the player and follows another order: slot 11 is shown as 1. Some tests pin sample
 * rows, and others check rules across the whole table, using wholeNumber to compare the shown
 * numbers.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "tracks/track_table.h"

using game::kTrackCount;
using game::TrackRow;
using game::trackRow;
using game::trackTable;
using game::wholeNumber;

namespace {

// Compares field by field, so a field added to TrackRow goes unchecked until it is added here.
bool sameRow(const TrackRow& a, const TrackRow& b) {
    return a.tN == b.tN && a.unlockPrice == b.unlockPrice && a.first == b.first && a.second == b.second &&
           a.third == b.third && a.bet == b.bet && a.rival == b.rival;
}

}  // namespace

TEST(TrackTable, RowsHoldTheCatalogueTexts) {
    const std::vector<std::pair<int, TrackRow>> rows = {
        {1, {"6", "500", "800", "600", "400", "200", "bruise lee"}},
        {2, {"7", "1000", "1800", "1500", "1200", "400", ""}},
        {6, {"14", "2000", "5000", "4000", "3000", "1000", "pimple"}},
        {10, {"15", "2000", "5000", "4000", "3000", "1000", "the morgue assistant"}},
        {11, {"1", "0", "600", "400", "200", "0", ""}},
        {12, {"10", "1500", "3000", "2500", "2000", "400", "the dean of bean"}},
        {13, {"2", "0", "600", "400", "200", "0", ""}},
        {15, {"9", "1000", "1800", "1500", "1200", "400", "frodo"}},
    };
    for (const auto& [slot, expected] : rows) {
        EXPECT_TRUE(sameRow(trackTable()[static_cast<std::size_t>(slot - 1)], expected)) << "slot " << slot;
        // Compares addresses: trackRow must hand out the table's own element, not a copy.
        EXPECT_EQ(&trackRow(slot), &trackTable()[static_cast<std::size_t>(slot - 1)]);
    }
}

// Each price tier has one set of prizes, one stake and a range of shown numbers; the one
// exception is the track shown as 10, which stakes 400 although its tier stakes 600.
TEST(TrackTable, EveryRowFollowsItsPriceTier) {
    // The money fields stay texts and are compared as such; only the shown number is parsed, to
    // test it against the range.
    struct Tier {
        std::string_view price, first, second, third, bet;
        int lowestTN, highestTN;
    };
    // The ranges 1-2, 3-6, 7-9, 10-13 and 14-15 cover the shown numbers without gap or overlap.
    const std::vector<Tier> tiers = {
        {"0", "600", "400", "200", "0", 1, 2},          {"500", "800", "600", "400", "200", 3, 6},
        {"1000", "1800", "1500", "1200", "400", 7, 9},  {"1500", "3000", "2500", "2000", "600", 10, 13},
        {"2000", "5000", "4000", "3000", "1000", 14, 15},
    };
    for (int slot = 1; slot <= kTrackCount; ++slot) {
        const TrackRow& row = trackRow(slot);
        const auto tier = std::find_if(tiers.begin(), tiers.end(), [&](const Tier& t) { return t.price == row.unlockPrice; });
        // Must be fatal: the lines below dereference the iterator, which is invalid at the end of
        // the list.
        ASSERT_NE(tier, tiers.end()) << "slot " << slot << " has an unknown price " << row.unlockPrice;
        EXPECT_EQ(row.first, tier->first) << "slot " << slot;
        EXPECT_EQ(row.second, tier->second) << "slot " << slot;
        EXPECT_EQ(row.third, tier->third) << "slot " << slot;
        // The exception goes by shown number, not slot: it is slot 12, priced 1500, with a stake
        // of 400 in place of 600.
        EXPECT_EQ(row.bet, row.tN == "10" ? "400" : tier->bet) << "slot " << slot;
        const int shown = wholeNumber(row.tN);
        EXPECT_GE(shown, tier->lowestTN) << "slot " << slot;
        EXPECT_LE(shown, tier->highestTN) << "slot " << slot;
    }
}

TEST(TrackTable, ShownNumbersAreOneToFifteenOnce) {
    std::set<int> shown;
    for (const TrackRow& row : trackTable()) shown.insert(wholeNumber(row.tN));
    // Duplicates collapse in the set, so fifteen distinct values with lowest 1 and highest 15 can
    // only be 1 to 15, once each. Being fatal, it also keeps begin and rbegin from being read on
    // an empty set.
    ASSERT_EQ(shown.size(), static_cast<std::size_t>(kTrackCount));
    EXPECT_EQ(*shown.begin(), 1);
    EXPECT_EQ(*shown.rbegin(), 15);
}

TEST(TrackTable, TenRivalsEachOnOneTrackAndNoneOnFive) {
    std::set<std::string_view> rivals;
    std::set<int> withoutRival;
    for (const TrackRow& row : trackTable()) {
        if (row.rival.empty()) {
            withoutRival.insert(wholeNumber(row.tN));
        } else {
            // The second member of the insert result is false when the name is already in the set.
            EXPECT_TRUE(rivals.insert(row.rival).second) << row.rival << " is named twice";
        }
    }
    EXPECT_EQ(rivals.size(), 10u);
    // These are shown numbers, not slots. With the ten rivals they account for the fifteen rows.
    EXPECT_EQ(withoutRival, (std::set<int>{1, 2, 4, 5, 7}));
}

TEST(TrackTable, SlotsOutsideOneToFifteenAreRejected) {
    for (const int slot : {0, 16, -1, 100}) {
        EXPECT_THROW(trackRow(slot), std::out_of_range) << slot;
    }
}

TEST(WholeNumber, ReadsDecimalTexts) {
    // Leading zeros are accepted, and the last case is the largest 32-bit signed value.
    const std::vector<std::pair<std::string_view, int>> cases = {
        {"0", 0}, {"200", 200}, {"1500", 1500}, {"5000", 5000}, {"007", 7}, {"2147483647", 2147483647},
    };
    for (const auto& [text, value] : cases) {
        EXPECT_EQ(wholeNumber(text), value) << text;
    }
    // The money texts of the real table must parse too, so none may carry a currency sign or a
    // space.
    for (const TrackRow& row : trackTable()) {
        for (const std::string_view money : {row.unlockPrice, row.first, row.second, row.third, row.bet}) {
            EXPECT_NO_THROW(wholeNumber(money)) << money;
        }
    }
}

TEST(WholeNumber, RejectsTextsThatAreNotWholeNumbers) {
    // Signs, surrounding spaces, trailing characters and fractions are refused rather than skipped
    // or cut off; the last text is too large for a 32-bit int.
    for (const std::string_view text : {"", "-5", "+5", " 5", "5 ", "12a", "1.5", "$ 500", "99999999999"}) {
        try {
            wholeNumber(text);
            ADD_FAILURE() << "accepted \"" << text << "\"";
        } catch (const std::invalid_argument& error) {
            // The message must quote the refused text, so that a bad table entry can be found from
            // the error alone.
            EXPECT_NE(std::string(error.what()).find(std::string(text)), std::string::npos) << error.what();
        }
    }
}
