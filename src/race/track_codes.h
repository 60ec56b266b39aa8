#pragma once

#include <optional>
#include <span>

namespace game {

// Reading a track's tile codes. A tile code is a non-negative decimal integer of three to six
// digits; digit k is the k-th character of its decimal text counted from the left:
//   digit 0  curve             read at code floor(tile / 5)
//   digit 1  hill              read at code floor(tile / 5)
//   digit 2  pickup clip 1..9  read at code floor(tile / 10)
//   digit 3  pickup kind       read at code floor(tile / 10)  ("1" lays nitro)
//   digit 4  roadside variant  read at code floor(tile / 5)   ("9" marks the start/finish line)
// Digits are computed from the integer, so reading one never allocates.

// A digit of a tile code: '0'..'9', kEmptyDigit when the code's text is shorter, kMissingDigit
// for a code index outside the array (it matches no value and counts as 0 as a number).
inline constexpr char kEmptyDigit = '\0';
inline constexpr char kMissingDigit = '?';

// Digit k (0 for the leftmost) of the code at `index`. A negative index, an index at or beyond
// the end of `codes`, or a negative code value (not a valid tile code) gives kMissingDigit;
// a k at or beyond the length of the code's text, or a negative k, gives kEmptyDigit.
char codeDigit(std::span<const int> codes, long index, int k);

// '0'..'9' -> 0..9; kEmptyDigit, kMissingDigit and anything else -> 0.
int digitValue(char digit);

// Curve digit "1".."9" -> curveValue (positive bends the road left on screen); any other digit
// gives nullopt: the curve in force is kept.
std::optional<double> curveForDigit(char digit);

// Hill digit "1".."9" -> the amount added to hillValue (positive: the road ahead falls away);
// "0", empty and missing add nothing.
double hillForDigit(char digit);

// Index of the code that governs a tile's curve, hill and roadside digits: floor(tile / 5).
long codeIndexForTile(long tile);

// Index of the code that governs a tile's pickup digits: floor(tile / 10).
long pickupCodeIndexForTile(long tile);

}  // namespace game
