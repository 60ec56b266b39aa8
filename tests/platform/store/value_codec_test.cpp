// The text both store formats keep their values in: exact round trips, the forms earlier builds
// wrote, and text that is no value.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "platform/store/value_codec.h"

namespace codec = platform::value_codec;

namespace {

// Each row is checked both ways: the encoder must give exactly this text, and the decoder must
// turn it back into the identical double, with no tolerance.
TEST(ValueCodec, NumbersRoundTripExactlyInTheirShortestText) {
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {100000, "100000"},  // a whole number without exponent (to_chars would give "1e+05")
        {-3, "-3"},
        {0, "0"},
        {91919191, "91919191"},
        {0.7, "0.7"},
        {0.7 + 0.1 + 0.1, "0.8999999999999999"},
        {0.3612903225806452, "0.3612903225806452"},
        {1.5e20, "1.5e+20"},
        {1e-300, "1e-300"},
        {9007199254740992.0, "9007199254740992"},
        {1e16, "1e+16"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(codec::encodeNumber(c.value), c.text);
        EXPECT_EQ(codec::decodeNumber(c.text), c.value);
    }
    // 0.1 + 0.2 is 0.30000000000000004 as a double, so the lists match only if every digit needed
    // to tell it from 0.3 is kept.
    const std::vector<double> values = {99, 0.1 + 0.2, -2.5, 1e15};
    EXPECT_EQ(codec::decodeNumbers(codec::encodeNumbers(values)), values);
    // An empty list and empty text stand for each other, whereas the single-number decoder refuses
    // empty text.
    EXPECT_EQ(codec::encodeNumbers(std::vector<double>{}), "");
    EXPECT_EQ(codec::decodeNumbers(""), std::vector<double>{});
}

// Reading accepts more than writing produces: 100000 is written without an exponent, yet both
// exponent spellings must still decode to it.
TEST(ValueCodec, TextEarlierBuildsWroteStillReads) {
    EXPECT_EQ(codec::decodeNumber("1e+05"), 100000);
    EXPECT_EQ(codec::decodeNumber("1E5"), 100000);
    EXPECT_EQ(codec::decodeNumbers("99,1e+05,0.7"), (std::vector<double>{99, 100000, 0.7}));
}

// The whole text has to be a number, so a leading or trailing space is enough to refuse it. 1e999
// is well formed but beyond a double's range, and gives nullopt rather than infinity.
TEST(ValueCodec, TextThatIsNoValueIsRefused) {
    for (const char* text : {"", "+1", " 1", "1 ", "x", "1e", ".", "-", "0x10", "inf", "nan", "1e999", "1,2", "1..2"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(codec::decodeNumber(text), std::nullopt);
    }
    // One bad or empty field refuses the whole list: "1,x" gives nullopt, not a list holding 1.
    for (const char* text : {",", "1,", ",1", "1,,2", "1,x"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(codec::decodeNumbers(text), std::nullopt);
    }
}

TEST(ValueCodec, BooleansAreOneCharacterEach) {
    const std::vector<bool> flags = {false, true, true, false};
    EXPECT_EQ(codec::encodeBooleans(flags), "0110");
    EXPECT_EQ(codec::decodeBooleans("0110"), flags);
    EXPECT_EQ(codec::decodeBooleans(""), std::vector<bool>{});
    for (const char* text : {"012", "01 ", "true"}) EXPECT_EQ(codec::decodeBooleans(text), std::nullopt) << text;
}

}  // namespace
