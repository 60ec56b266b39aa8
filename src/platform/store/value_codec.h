#pragma once

// How the save store writes its values as text, the same in both of its file formats (the
// SQLite store's array rows, every row of the browser's text file).
//
//   a number   shortest decimal text that reads back as exactly the value: a whole number below
//              10^15 without exponent or point ("100000", "-3"), any other as printf's "%.*g" at
//              the fewest digits that round-trip ("0.7", "1.5e+20", "1e-300")
//   numbers    the numbers joined by ',' ("" for an empty array): "99,99,0.7"
//   booleans   one character '0' or '1' per entry: "0000000000101"
//
// Reading accepts every decimal form these and earlier builds wrote ("1e+05" included): digits,
// one point, an exponent, a leading '-', and nothing else; a value that is not finite is refused.
// (printf-based: the browser build's C++ library has no floating-point to_chars.)

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform::value_codec {

// The type names rows carry.
inline constexpr std::string_view kNumber = "number";
inline constexpr std::string_view kBoolean = "boolean";
inline constexpr std::string_view kNumbers = "numbers";
inline constexpr std::string_view kBooleans = "booleans";

// `value` must be finite.
std::string encodeNumber(double value);
std::optional<double> decodeNumber(std::string_view text);

std::string encodeNumbers(std::span<const double> values);
std::optional<std::vector<double>> decodeNumbers(std::string_view text);

std::string encodeBooleans(const std::vector<bool>& values);
std::optional<std::vector<bool>> decodeBooleans(std::string_view text);

}  // namespace platform::value_codec
