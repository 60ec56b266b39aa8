#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <optional>
#include <string>
#include <vector>

#include "race/track_codes.h"

using game::codeDigit;
using game::codeIndexForTile;
using game::curveForDigit;
using game::digitValue;
using game::hillForDigit;
using game::kEmptyDigit;
using game::kMissingDigit;
using game::pickupCodeIndexForTile;

namespace {

// Readable form of a digit for failure messages.
std::string shown(char digit) {
    if (digit == kEmptyDigit) return "empty";
    if (digit == kMissingDigit) return "missing";
    return std::string(1, digit);
}

}  // namespace

TEST(CodeDigit, ReadsEachPositionOfThreeToSixDigitCodes) {
    const std::array<int, 6> codes = {550, 5591, 55009, 459100, 0, INT_MAX};
    struct Case {
        long index;
        int k;
        char expected;
    };
    const std::vector<Case> cases = {
        // three digits: digits 3 and 4 are empty
        {0, 0, '5'}, {0, 1, '5'}, {0, 2, '0'}, {0, 3, kEmptyDigit}, {0, 4, kEmptyDigit},
        // four digits: digit 4 empty (a value of its own for the roadside rules)
        {1, 0, '5'}, {1, 2, '9'}, {1, 3, '1'}, {1, 4, kEmptyDigit},
        // five digits: the line marker
        {2, 0, '5'}, {2, 2, '0'}, {2, 3, '0'}, {2, 4, '9'},
        // six digits: digit 4 is the fifth character; the sixth is there but never needed
        {3, 0, '4'}, {3, 1, '5'}, {3, 2, '9'}, {3, 3, '1'}, {3, 4, '0'}, {3, 5, '0'}, {3, 6, kEmptyDigit},
        // the text of 0 is "0"
        {4, 0, '0'}, {4, 1, kEmptyDigit},
        // the widest int: "2147483647"
        {5, 0, '2'}, {5, 4, '4'}, {5, 9, '7'}, {5, 10, kEmptyDigit},
        // a negative k is no position of the text
        {2, -1, kEmptyDigit},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(shown(codeDigit(codes, c.index, c.k)), shown(c.expected))
            << "code " << codes[static_cast<std::size_t>(c.index)] << " digit " << c.k;
    }
}

TEST(CodeDigit, IndicesOutsideTheArrayAreMissingCodes) {
    const std::array<int, 3> codes = {5500, 55009, 5500};
    for (const long index : {3L, 4L, 1000L, -1L, -5L}) {
        for (int k = 0; k <= 4; ++k) {
            EXPECT_EQ(shown(codeDigit(codes, index, k)), "missing") << "index " << index << " digit " << k;
        }
    }
    EXPECT_EQ(shown(codeDigit(std::span<const int>{}, 0, 0)), "missing");
    // A missing digit matches neither empty nor any digit, and counts as 0.
    EXPECT_NE(kMissingDigit, kEmptyDigit);
    EXPECT_FALSE(kMissingDigit >= '0' && kMissingDigit <= '9');
    EXPECT_EQ(digitValue(kMissingDigit), 0);
}

TEST(CodeDigit, NegativeValueIsNoTileCode) {
    const std::array<int, 1> codes = {-5500};
    EXPECT_EQ(shown(codeDigit(codes, 0, 0)), "missing");
}

TEST(DigitValue, DigitsAreNumbersAndEverythingElseIsZero) {
    const std::vector<std::pair<char, int>> cases = {
        {'0', 0}, {'1', 1}, {'5', 5}, {'9', 9}, {kEmptyDigit, 0}, {kMissingDigit, 0}, {'a', 0}, {'-', 0},
    };
    for (const auto& [digit, value] : cases) {
        EXPECT_EQ(digitValue(digit), value) << shown(digit);
    }
}

TEST(CurveAndHillTables, DigitsOneToNineGiveTheTableValues) {
    struct Row {
        char digit;
        double curve;
        double hill;
    };
    const std::vector<Row> rows = {
        {'1', 0.06, 0.08},  {'2', 0.04, 0.06},  {'3', 0.02, 0.04},  {'4', 0.01, 0.02},   {'5', 0, 0},
        {'6', -0.01, -0.02}, {'7', -0.02, -0.04}, {'8', -0.04, -0.06}, {'9', -0.06, -0.08},
    };
    for (const auto& row : rows) {
        const std::optional<double> curve = curveForDigit(row.digit);
        ASSERT_TRUE(curve.has_value()) << row.digit;
        EXPECT_DOUBLE_EQ(*curve, row.curve) << row.digit;
        EXPECT_DOUBLE_EQ(hillForDigit(row.digit), row.hill) << row.digit;
    }
}

TEST(CurveAndHillTables, OtherDigitsKeepTheCurveAndAddNoHill) {
    for (const char digit : {'0', kEmptyDigit, kMissingDigit, 'x'}) {
        EXPECT_FALSE(curveForDigit(digit).has_value()) << shown(digit);
        EXPECT_EQ(hillForDigit(digit), 0.0) << shown(digit);
    }
}

TEST(TileToCode, CurveDigitsChangeEveryFiveTilesPickupDigitsEveryTen) {
    struct Case {
        long tile;
        long codeIndex;
        long pickupIndex;
    };
    const std::vector<Case> cases = {
        {0, 0, 0},   {4, 0, 0},   {5, 1, 0},      {9, 1, 0},      {10, 2, 1},     {70, 14, 7},
        {89, 17, 8}, {90, 18, 9}, {1180, 236, 118}, {1184, 236, 118}, {-1, -1, -1}, {-10, -2, -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(codeIndexForTile(c.tile), c.codeIndex) << "tile " << c.tile;
        EXPECT_EQ(pickupCodeIndexForTile(c.tile), c.pickupIndex) << "tile " << c.tile;
    }
}

// The opening of the first track read at both rates: its codes 7 and 8 bend and fall on tiles
// 35 to 44, but lay their nitro on tiles 70 to 89.
TEST(TileToCode, ExampleOpeningPlacesPickupsAtHalfRate) {
    const std::array<int, 12> opening = {5500,  55009, 5500,  55000, 55000, 54000,
                                         63000, 54510, 85510, 95000, 55000, 55000};
    std::vector<long> pickupTiles;
    for (long tile = 0; tile < 120; ++tile) {
        const long index = pickupCodeIndexForTile(tile);
        const char kind = codeDigit(opening, index, 3);
        const char item = codeDigit(opening, index, 2);
        if (kind == '1' && item >= '1' && item <= '9') pickupTiles.push_back(tile);
    }
    ASSERT_EQ(pickupTiles.size(), 20u);
    EXPECT_EQ(pickupTiles.front(), 70);
    EXPECT_EQ(pickupTiles.back(), 89);

    EXPECT_EQ(codeDigit(opening, codeIndexForTile(35), 0), '5');
    EXPECT_EQ(codeDigit(opening, codeIndexForTile(35), 1), '4');
    EXPECT_EQ(codeDigit(opening, codeIndexForTile(44), 0), '8');
    EXPECT_EQ(codeDigit(opening, codeIndexForTile(5), 4), '9');    // the start line
    EXPECT_EQ(codeDigit(opening, codeIndexForTile(10), 4), kEmptyDigit);
    EXPECT_EQ(codeDigit(opening, codeIndexForTile(60), 0), kMissingDigit);  // past the end
}
