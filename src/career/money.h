#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

namespace game {

// The most money the career can hold: the store gives back whole numbers of the money's type, so
// no amount above this is ever kept (and so every saved amount loads again).
inline constexpr int kMoneyLimit = std::numeric_limits<int>::max();

// A price or a stake is accepted when it is not above the money. Negative amounts never are.
inline bool canAfford(int money, std::int64_t amount) { return amount >= 0 && amount <= money; }

// `money` moved by `change` (a prize, a won or lost bet, a purchase), held within 0..kMoneyLimit:
// a gain saturates at the limit and a loss never takes the money below zero.
inline int addMoney(int money, std::int64_t change) {
    return static_cast<int>(std::clamp<std::int64_t>(std::int64_t{money} + change, 0, kMoneyLimit));
}

// An amount as the player reads it, with thousands separators: 1234567 -> "1,234,567", -2500 ->
// "-2,500".
inline std::string moneyText(std::int64_t amount) {
    const bool negative = amount < 0;
    // Through the unsigned type, so that the most negative amount has its digits too.
    std::uint64_t rest = negative ? 0 - static_cast<std::uint64_t>(amount) : static_cast<std::uint64_t>(amount);
    std::string reversed;
    for (int digits = 0; rest > 0 || digits == 0; ++digits, rest /= 10) {
        if (digits > 0 && digits % 3 == 0) reversed += ',';
        reversed += static_cast<char>('0' + rest % 10);
    }
    if (negative) reversed += '-';
    return {reversed.rbegin(), reversed.rend()};
}

// An amount of the track table (decimal text) the same way; a text that is not a plain whole
// number is shown as it stands.
inline std::string moneyText(std::string_view decimal) {
    if (decimal.empty() || decimal.size() > 18 ||
        !std::all_of(decimal.begin(), decimal.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::string(decimal);
    std::int64_t amount = 0;
    for (const char c : decimal) amount = amount * 10 + (c - '0');
    return moneyText(amount);
}

}  // namespace game
