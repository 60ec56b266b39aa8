#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// Outside input made safe to show in a one-line message: in single quotes, with control
// characters, quotes, backslashes and bytes that are not UTF-8 written as escapes (\n, \t, \r,
// \', \\, \xHH), and cut after `maxCharacters` characters of the input with "..." and the full
// length in bytes. The result is printable ASCII plus the input's valid non-control UTF-8.
std::string quoteForLine(std::string_view text, std::size_t maxCharacters = 60);

}  // namespace platform
