// Outside input shown in a message line: quoted, escaped, cut to a readable length.

#include <gtest/gtest.h>

#include <string>

#include "platform/text/quote_for_line.h"

using platform::quoteForLine;

namespace {

// True when every byte is printable ASCII or part of a multi-byte character.
bool printable(const std::string& text) {
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f) return false;
    }
    return true;
}

TEST(QuoteForLine, EscapesWhatATerminalWouldActOn) {
    struct Case {
        std::string in;
        std::string out;
    };
    const Case cases[] = {
        {"plain.txt", "'plain.txt'"},
        {"", "''"},
        {"a b", "'a b'"},
        {"\x1b[2J\x1b[31mred", "'\\x1b[2J\\x1b[31mred'"},
        {std::string("nul\0byte", 8), "'nul\\x00byte'"},
        {"two\nlines\r\tend", "'two\\nlines\\r\\tend'"},
        {"it's a \\", "'it\\'s a \\\\'"},
        {"\x7f", "'\\x7f'"},
        {"caf\xc3\xa9 \xe2\x86\x92 \xf0\x9f\x8f\x8d", "'caf\xc3\xa9 \xe2\x86\x92 \xf0\x9f\x8f\x8d'"},  // UTF-8 stays
        {"\xff\xfe", "'\\xff\\xfe'"},                      // not UTF-8
        {"\xc2\x85next", "'\\xc2\\x85next'"},              // a C1 control (next line)
        {"\xc0\xaf", "'\\xc0\\xaf'"},                      // an overlong '/'
        {"\xed\xa0\x80", "'\\xed\\xa0\\x80'"},             // a surrogate
        {"\xe2\x86", "'\\xe2\\x86'"},                      // cut short
    };
    for (const Case& c : cases) {
        EXPECT_EQ(quoteForLine(c.in), c.out) << c.out;
        EXPECT_TRUE(printable(quoteForLine(c.in))) << c.out;
    }
}

TEST(QuoteForLine, LongInputIsCutAndItsLengthSaid) {
    const std::string huge(20'000'000, 'x');
    const std::string shown = quoteForLine(huge);
    EXPECT_EQ(shown, "'" + std::string(60, 'x') + "'... (20000000 bytes)");
    EXPECT_EQ(quoteForLine("abcdef", 3), "'abc'... (6 bytes)");
    EXPECT_EQ(quoteForLine("abc", 3), "'abc'");
    // Escapes count as one character each: the cut stays readable whatever the input.
    const std::string controls(1000, '\x1b');
    EXPECT_LE(quoteForLine(controls).size(), 60u * 4 + 40);
}

}  // namespace
