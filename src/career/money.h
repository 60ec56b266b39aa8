#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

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

}  // namespace game
