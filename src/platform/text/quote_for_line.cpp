/*
 * Turns arbitrary bytes into a quoted text that stays on one line. quoteForLine walks the input,
 * escaping control bytes, quotes and backslashes, and asks printableUtf8Length about each byte
 * from 0x80 up. Valid printable sequences are copied whole; a byte that starts none is shown as
 * hex.
 */
#include "platform/text/quote_for_line.h"

#include <cstdint>

namespace platform {

namespace {

// The length of the valid UTF-8 sequence at the start of `text` that encodes a printable
// character (not a C1 control, not a surrogate, not an overlong form), or 0.
std::size_t printableUtf8Length(std::string_view text) {
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
    // Reads the first byte unchecked, so the text must not be empty.
    const std::uint8_t lead = byte(0);
    std::size_t length = 0;
    std::uint32_t code = 0;
    if (lead >= 0xc2 && lead <= 0xdf) {
        length = 2;
        code = lead & 0x1fu;
    } else if (lead >= 0xe0 && lead <= 0xef) {
        length = 3;
        code = lead & 0x0fu;
    } else if (lead >= 0xf0 && lead <= 0xf4) {
        length = 4;
        code = lead & 0x07u;
    } else {
        return 0;
    }
    if (text.size() < length) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xc0u) != 0x80u) return 0;
        // Each continuation byte adds six bits: c3 a9 gives 3, then 3 * 64 + 0x29 = 0xe9.
        code = (code << 6) | (byte(i) & 0x3fu);
    }
    // Refuses overlong forms: e0 80 af decodes to 0x2f, below the 0x800 that three bytes must
    // reach.
    const std::uint32_t smallest = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
    if (code < smallest || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff)) return 0;
    if (code <= 0x9f) return 0;  // C1 controls
    return length;
}

}  // namespace

std::string quoteForLine(std::string_view text, std::size_t maxCharacters) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out = "'";
    std::size_t characters = 0;
    std::size_t at = 0;
    while (at < text.size() && characters < maxCharacters) {
        const auto c = static_cast<unsigned char>(text[at]);
        // Counts source characters, not output, so an escape such as \x7f or a whole UTF-8
        // sequence costs one.
        ++characters;
        if (c == '\n') {
            out += "\\n";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\'' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c >= 0x20 && c < 0x7f) {
            out += static_cast<char>(c);
        } else if (const std::size_t length = c >= 0x80 ? printableUtf8Length(text.substr(at)) : 0; length > 0) {
            out.append(text.substr(at, length));
            // Skips the whole sequence; continue avoids the single-byte step below.
            at += length;
            continue;
        } else {
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 0xf];
        }
        ++at;
    }
    out += '\'';
    // Input left over means the limit cut it: "abc" with a limit of 2 gives 'ab'... (3 bytes), the
    // full size.
    if (at < text.size()) out += "... (" + std::to_string(text.size()) + " bytes)";
    return out;
}

}  // namespace platform
