/*
 * Holds the road codes of the fifteen tracks to a table of expected facts and to rules for a
 * rideable road. Each TrackLayout case takes one row of kLayouts, fetches that slot's codes
 * through trackData and reads them digit by digit with codeDigit. Digits count from the left, so
 * in 55009 digit 0 is 5 and digit 4 is 9. The row's finishIndex splits the codes into the part up
 * to the finish line and the run-out after it. The TrackData tests below need no row and check the
 * lookup itself: slot order, refused slots and reads past the last code.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "race/track_codes.h"
#include "tracks/track_layouts.h"

using game::codeDigit;
using game::digitValue;
using game::hillForDigit;
using game::kEmptyDigit;
using game::trackData;

namespace {

// The catalogue's per-track data: everything a code array must match.
struct Layout {
    int slot;
    std::string_view theme;
    std::size_t codeCount;
    int code0;
    int code1;
    // Counted from 0, and it must stay below codeCount, because the tests index the codes with it
    // directly.
    std::size_t finishIndex;
    int finishCode;
    // Codes after the finish line: for slot 1 that is 243 - 1 - 236 = 6.
    std::size_t runOut;
    // Counts codes that lay nitro, not single pickups, and only from code 0 to finishIndex / 2.
    int pickupCodes;
};

const std::vector<Layout> kLayouts = {
    {1, "desert1", 243, 5500, 55009, 236, 55009, 6, 8},   {2, "desert2", 230, 5500, 55009, 223, 65009, 6, 7},
    {3, "desert3", 247, 5500, 55009, 240, 55009, 6, 7},   {4, "ufos1", 255, 5500, 55009, 248, 55009, 6, 4},
    {5, "ufos2", 244, 3600, 24009, 237, 45009, 6, 12},    {6, "kubbe1", 274, 5500, 55009, 267, 55009, 6, 7},
    {7, "kubbe2", 248, 5500, 55009, 241, 55009, 6, 7},    {8, "missile", 248, 5500, 55009, 241, 54009, 6, 6},
    {9, "kemer", 214, 5500, 55009, 204, 55009, 9, 8},     {10, "city1", 313, 5500, 55009, 301, 35009, 11, 9},
    {11, "city2", 264, 5500, 55009, 257, 35009, 6, 25},   {12, "city3", 264, 5567, 55009, 257, 35009, 6, 10},
    {13, "city4", 264, 5500, 55009, 257, 55009, 6, 29},   {14, "ada1", 234, 5500, 55009, 227, 45009, 6, 9},
    {15, "ada2", 230, 5500, 55009, 223, 55009, 6, 9},
};

// Digit 4 values the roadside rules of each theme know, besides "9" on the two lines. Themes
// whose rules have a row for any other value know all of "0".."3"; kEmptyDigit is a four-digit
// code.
const std::map<std::string_view, std::string> kKnownVariants = {
    {"desert1", {kEmptyDigit, '0', '1', '2', '3'}}, {"desert2", {kEmptyDigit, '0', '1', '2'}},
    {"desert3", {kEmptyDigit, '0', '1', '2', '3'}}, {"ufos1", {kEmptyDigit, '0', '1', '2', '3'}},
    {"kubbe1", {kEmptyDigit, '0', '1', '2', '3'}},  {"ufos2", {kEmptyDigit, '0', '1'}},
    {"kubbe2", {kEmptyDigit, '0', '1', '2', '3'}},  {"missile", {kEmptyDigit, '0', '1', '2', '3'}},
    {"kemer", {kEmptyDigit, '0', '1', '2', '3'}},   {"city1", {kEmptyDigit, '0', '1'}},
    {"city2", {kEmptyDigit, '0', '1', '2'}},        {"city3", {kEmptyDigit, '0', '1', '2', '3'}},
    {"city4", {kEmptyDigit, '0', '1'}},             {"ada1", {kEmptyDigit, '0', '1', '2', '3'}},
    {"ada2", {kEmptyDigit, '0', '1', '2', '3'}},
};

// Names a case by its slot in failure messages.
void PrintTo(const Layout& layout, std::ostream* out) {
    *out << "slot " << layout.slot << " (" << layout.theme << ")";
}

// Tells four-digit from five-digit codes: 5500 gives 4 and 55009 gives 5. A minus sign would count
// as a character too.
int decimalLength(int code) {
    return static_cast<int>(std::to_string(code).size());
}

// Digit 3 must be 1 and digit 2 must name an item from 1 to 9: 54510 passes with item 5, while
// 55000 fails on both digits.
bool laysNitro(std::span<const int> codes, long index) {
    const char item = codeDigit(codes, index, 2);
    return codeDigit(codes, index, 3) == '1' && item >= '1' && item <= '9';
}

class TrackLayout : public testing::TestWithParam<Layout> {
protected:
    // Must stay declared above codes: members are initialised in declaration order, and codes
    // reads layout.slot.
    const Layout& layout = GetParam();
    // A view only; the fixture does not own the codes.
    std::span<const int> codes = trackData(layout.slot).codes;
};

TEST_P(TrackLayout, MatchesTheCatalogue) {
    const auto& track = trackData(layout.slot);
    EXPECT_EQ(track.theme, layout.theme);
    EXPECT_EQ(track.timeLimit, 320.0);
    // Fatal on a mismatch, since the indices used below are known to be in range only for the
    // catalogue's length.
    ASSERT_EQ(codes.size(), layout.codeCount);
    EXPECT_EQ(codes[0], layout.code0);
    EXPECT_EQ(codes[1], layout.code1);
    EXPECT_EQ(codes[layout.finishIndex], layout.finishCode);
    EXPECT_EQ(codes.size() - 1 - layout.finishIndex, layout.runOut);
}

// Collects the index of each code with a 9 as digit 4, run-out included, and compares the whole
// list, so a missing, moved or additional line fails and shows where the lines are.
TEST_P(TrackLayout, StartAndFinishAreTheOnlyLines) {
    std::vector<long> lines;
    for (long i = 0; i < static_cast<long>(codes.size()); ++i) {
        if (codeDigit(codes, i, 4) == '9') lines.push_back(i);
    }
    EXPECT_EQ(lines, (std::vector<long>{1, static_cast<long>(layout.finishIndex)}));
    // Digit 4 is also present in a six-digit code, so the 9 found above does not prove that the
    // code ends there; the length is checked separately.
    EXPECT_EQ(decimalLength(codes[1]), 5);
    EXPECT_EQ(decimalLength(codes[layout.finishIndex]), 5);
}

// Codes 0 and 1 and the finish line are left out, as they have their own checks. Run-out codes
// must keep the same range and digit rules but do not count towards the lengths.
TEST_P(TrackLayout, BodyCodesAreWellFormed) {
    std::map<int, int> lengths;
    for (std::size_t i = 2; i < codes.size(); ++i) {
        if (i == layout.finishIndex) continue;
        // The two bounds leave lengths of three to six digits, the ones tallied in the map.
        ASSERT_GE(codes[i], 100) << "code " << i;
        ASSERT_LE(codes[i], 999999) << "code " << i;
        if (i < layout.finishIndex) ++lengths[decimalLength(codes[i])];
        // A final 9 is fine only as digit 3 of a four-digit code, such as 5509. In a five-digit
        // code it would be digit 4 and so draw another line.
        if (codes[i] % 10 == 9) {
            EXPECT_EQ(decimalLength(codes[i]), 4) << "code " << i << " " << codes[i];
        }
        const char variant = codeDigit(codes, static_cast<long>(i), 4);
        // The lookup with at() throws for a theme that has no row, so a new theme needs an entry
        // in kKnownVariants as well as in kLayouts.
        EXPECT_NE(kKnownVariants.at(layout.theme).find(variant), std::string::npos)
            << "code " << i << " " << codes[i] << " has a digit 4 that " << layout.theme << " does not know";
    }
    // Reading a length that never occurred creates it with 0, so an absent length fails these
    // checks as a plain zero.
    EXPECT_GT(lengths[4], 0);
    EXPECT_GT(lengths[5], 0);
    EXPECT_GE(lengths[3], 1);
    EXPECT_LE(lengths[3], 5);
    EXPECT_GE(lengths[6], 1);
    EXPECT_LE(lengths[6], 5);
}

// Only codes 0..floor(f / 2) lay pickups on tiles before the finish line at f; rows of later
// codes would lie beyond it, so there are none.
TEST_P(TrackLayout, NitroRowsBeforeTheFinish) {
    // Integer division rounds down: a finish at 223 gives 111, so codes 0 to 111 are counted and
    // 112 onwards must lay nothing.
    const long half = static_cast<long>(layout.finishIndex / 2);
    int before = 0;
    for (long i = 0; i <= half; ++i) before += laysNitro(codes, i) ? 1 : 0;
    EXPECT_EQ(before, layout.pickupCodes);
    for (long i = half + 1; i < static_cast<long>(codes.size()); ++i) {
        EXPECT_FALSE(laysNitro(codes, i)) << "code " << i << " lays nitro past the finish line";
    }
}

TEST_P(TrackLayout, RisesAndFallsCancelOut) {
    double total = 0;
    for (long i = 0; i < static_cast<long>(codes.size()); ++i) total += hillForDigit(codeDigit(codes, i, 1));
    // The sum may be off level by 0.02 either way; the 1e-9 only absorbs rounding from adding many
    // doubles.
    EXPECT_LE(std::abs(total), 0.02 + 1e-9);
}

// Sharp bends (curve digits 1 and 9) last at most three codes, and a sharp bend never turns
// straight into the other direction (2 or 1 against 8 or 9) without a straighter code (4..6)
// between them. Steep hill codes of one sign come at most three in a row.
TEST_P(TrackLayout, BendsAndHillsAreRideable) {
    int sharpRun = 0;
    int steepRun = 0;
    char previousCurve = kEmptyDigit;
    char previousHill = kEmptyDigit;
    int tightSide = 0;  // +1 left, -1 right: the side of the last tight bend since a straighter code
    for (long i = 0; i < static_cast<long>(codes.size()); ++i) {
        const char curve = codeDigit(codes, i, 0);
        const char hill = codeDigit(codes, i, 1);

        const bool sharp = curve == '1' || curve == '9';
        // Compares the digit itself, so 1 followed by 9 starts a new run, while 1, 1, 1, 1 reaches
        // 4 and fails.
        sharpRun = sharp ? (curve == previousCurve ? sharpRun + 1 : 1) : 0;
        EXPECT_LE(sharpRun, 3) << "sharp bend too long at code " << i;

        const int side = (curve == '1' || curve == '2') ? 1 : (curve == '8' || curve == '9') ? -1 : 0;
        // Digits 3 and 7 neither clear nor set the side: 2, 3, 8 still counts as a reversal,
        // whereas 2, 5, 8 is allowed.
        if (curve >= '4' && curve <= '6') tightSide = 0;
        // Without this guard two codes that are not tight would compare 0 with -0 and be reported
        // as a reversal.
        if (side != 0) {
            EXPECT_FALSE(tightSide == -side) << "tight bends reverse without a straight at code " << i;
            tightSide = side;
        }

        const int sign = (hill == '1' || hill == '2') ? 1 : (hill == '8' || hill == '9') ? -1 : 0;
        const int previousSign = (previousHill == '1' || previousHill == '2') ? 1
                                 : (previousHill == '8' || previousHill == '9') ? -1
                                                                                : 0;
        // Unlike the bends, this run goes by sign and not by digit, so hills 1, 2, 2, 1 make a run
        // of four and fail.
        steepRun = sign == 0 ? 0 : (sign == previousSign ? steepRun + 1 : 1);
        EXPECT_LE(steepRun, 3) << "steep hill too long at code " << i;

        previousCurve = curve;
        previousHill = hill;
    }
}

// Even at an average of 60 km/h (speed 0.3; currentTile grows by speed / 1.4 per frame at 30
// frames per second) the finish line is reached within the time limit.
TEST_P(TrackLayout, FinishLineWithinTheTimeLimitAtSixtyKmh) {
    // Each code spans five tiles. The latest finish, 301 on slot 10, is tile 1505: about 7023
    // frames, or 234 seconds, against a limit of 320.
    const double finishTile = 5.0 * static_cast<double>(layout.finishIndex);
    const double seconds = finishTile / (0.3 / 1.4) / 30.0;
    EXPECT_LT(seconds, trackData(layout.slot).timeLimit);
}

INSTANTIATE_TEST_SUITE_P(AllTracks, TrackLayout, testing::ValuesIn(kLayouts),
                         [](const testing::TestParamInfo<Layout>& info) {
                             // Gives names like slot1_desert1. Test names must be unique and hold
                             // only letters, digits and underscores, so a theme with a space or
                             // hyphen would not do here.
                             return "slot" + std::to_string(info.param.slot) + "_" + std::string(info.param.theme);
                         });

}  // namespace

TEST(TrackData, FirstTrackOpensWithTheExampleCodes) {
    const std::array<int, 12> opening = {5500,  55009, 5500,  55000, 55000, 54000,
                                         63000, 54510, 85510, 95000, 55000, 55000};
    const auto codes = trackData(1).codes;
    ASSERT_GE(codes.size(), opening.size());
    for (std::size_t i = 0; i < opening.size(); ++i) {
        EXPECT_EQ(codes[i], opening[i]) << "code " << i;
    }
}

TEST(TrackData, ThemeNamesInSlotOrder) {
    const std::vector<std::string_view> expected = {"desert1", "desert2", "desert3", "ufos1", "ufos2",
                                                    "kubbe1",  "kubbe2",  "missile", "kemer", "city1",
                                                    "city2",   "city3",   "city4",   "ada1",  "ada2"};
    const auto names = game::themeNames();
    // Fatal, because the loop indexes names by the expected count.
    ASSERT_EQ(names.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(names[i], expected[i]);
        // Slots count from 1 and the list from 0, hence the + 1; both ways to a theme name must
        // agree.
        EXPECT_EQ(trackData(static_cast<int>(i) + 1).theme, expected[i]);
    }
}

TEST(TrackData, SlotsOutsideOneToFifteenAreRejected) {
    for (const int slot : {0, 16, -3}) {
        try {
            trackData(slot);
            // Reached only if trackData returned normally. An exception of another type is not
            // caught here and fails the test as well.
            ADD_FAILURE() << "slot " << slot << " accepted";
        } catch (const std::out_of_range& error) {
            EXPECT_NE(std::string(error.what()).find(std::to_string(slot)), std::string::npos) << error.what();
        }
    }
}

// Past the last code the road is made of missing codes: no curve, no hill, no line.
TEST(TrackData, PastTheEndEveryDigitIsMissing) {
    for (int slot = 1; slot <= game::kTrackCount; ++slot) {
        const auto codes = trackData(slot).codes;
        const long end = static_cast<long>(codes.size());
        EXPECT_EQ(codeDigit(codes, end, 0), game::kMissingDigit);
        EXPECT_EQ(digitValue(codeDigit(codes, end, 1)), 0);
        // Reads three codes further on, to show that the rule is not limited to the first index
        // past the end.
        EXPECT_FALSE(game::curveForDigit(codeDigit(codes, end + 3, 0)).has_value());
    }
}
