#include "race/track_codes.h"

#include <array>
#include <cstddef>

namespace game {

namespace {

// Powers of ten up to the largest an int can hold; kPowersOfTen[i] == 10^i.
constexpr std::array<long long, 11> kPowersOfTen = {
    1LL, 10LL, 100LL, 1'000LL, 10'000LL, 100'000LL, 1'000'000LL, 10'000'000LL, 100'000'000LL,
    1'000'000'000LL, 10'000'000'000LL,
};

// Number of characters in the decimal text of a non-negative value ("0" has one).
int decimalLength(long long value) {
    std::size_t length = 1;
    while (length < kPowersOfTen.size() && value >= kPowersOfTen[length]) {
        ++length;
    }
    return static_cast<int>(length);
}

// Table values for the digits "1".."9", index digit - 1.
constexpr std::array<double, 9> kCurveByDigit = {0.06, 0.04, 0.02, 0.01, 0, -0.01, -0.02, -0.04, -0.06};
constexpr std::array<double, 9> kHillByDigit = {0.08, 0.06, 0.04, 0.02, 0, -0.02, -0.04, -0.06, -0.08};

bool isNonZeroDigit(char digit) {
    return digit >= '1' && digit <= '9';
}

// Floor division for a positive divisor, correct for negative tiles too.
long floorDivide(long value, long divisor) {
    const long quotient = value / divisor;
    return (value % divisor != 0 && value < 0) ? quotient - 1 : quotient;
}

}  // namespace

char codeDigit(std::span<const int> codes, long index, int k) {
    if (index < 0 || static_cast<unsigned long>(index) >= codes.size()) {
        return kMissingDigit;
    }
    const long long value = codes[static_cast<std::size_t>(index)];
    if (value < 0) {
        return kMissingDigit;
    }
    const int length = decimalLength(value);
    if (k < 0 || k >= length) {
        return kEmptyDigit;
    }
    const long long place = kPowersOfTen[static_cast<std::size_t>(length - 1 - k)];
    return static_cast<char>('0' + (value / place) % 10);
}

int digitValue(char digit) {
    return (digit >= '0' && digit <= '9') ? digit - '0' : 0;
}

std::optional<double> curveForDigit(char digit) {
    if (!isNonZeroDigit(digit)) {
        return std::nullopt;
    }
    return kCurveByDigit[static_cast<std::size_t>(digit - '1')];
}

double hillForDigit(char digit) {
    return isNonZeroDigit(digit) ? kHillByDigit[static_cast<std::size_t>(digit - '1')] : 0.0;
}

long codeIndexForTile(long tile) {
    return floorDivide(tile, 5);
}

long pickupCodeIndexForTile(long tile) {
    return floorDivide(tile, 10);
}

}  // namespace game
