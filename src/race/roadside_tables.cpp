// Which leg each theme stands beside the road, by digit 4 of the code and the tile's place in its
// block of ten.

#include <array>
#include <string>
#include <vector>

#include "race/roadside.h"
#include "race/track_codes.h"

namespace game {

namespace {

constexpr char kOtherDigit = '*';  // a rule for every digit 4 not listed before it

// The legs for one value of digit 4, indexed by the tile's place in its block.
struct LegRule {
    char digit4;
    std::array<std::string_view, 10> byTile;  // "" = no leg
};

// The rules are tried in order and the first match wins, so a kOtherDigit rule has to stand last
// or it would hide those after it.
struct ThemeLegs {
    std::vector<std::string_view> themes;
    std::vector<LegRule> rules;
};

using Tiles = std::array<std::string_view, 10>;

// Places not named stay "". Each place must be 0 to 9, since the index is not checked, and a place
// named twice keeps the later leg.
Tiles at(std::initializer_list<std::pair<int, std::string_view>> places) {
    Tiles t{};
    for (auto [u, leg] : places) t[static_cast<std::size_t>(u)] = leg;
    return t;
}
// Writes places 0, 2, 4, 6 and 8 over t and leaves the odd ones as they came, so even(a, odd(b))
// alternates a, b, a, b from place 0.
Tiles even(std::string_view leg, Tiles t = {}) {
    for (std::size_t u = 0; u < 10; u += 2) t[u] = leg;
    return t;
}
Tiles odd(std::string_view leg, Tiles t = {}) {
    for (std::size_t u = 1; u < 10; u += 2) t[u] = leg;
    return t;
}
// The two halves together cover all ten places.
Tiles all(std::string_view leg) { return even(leg, odd(leg)); }
Tiles zeroAndFive(std::string_view leg) { return at({{0, leg}, {5, leg}}); }

const std::vector<ThemeLegs>& legTable() {
    // Built on the first call and kept for the rest of the run; the views in it point at string
    // literals, so they outlive any caller.
    static const std::vector<ThemeLegs> table = {
        {{"desert1"},
         {{kEmptyDigit, at({{2, "Desert1_bridgeLEG1"}, {3, "Desert1_bridgeLEG2"}, {4, "Desert1_bridgeLEG1"}})},
          {'0', at({{0, "Desert1_bridgeLEG1"}, {2, "Desert1_bridgeLEG2"}, {4, "Desert1_bridgeLEG1"}, {8, "Desert1_bridgeLEG3"}})},
          {'1', even("Desert1_bridgeLEG3")},
          {'2', even("Desert1_bridgeLEG1", odd("Desert1_bridgeLEG2"))},
          {'3', even("Desert1_bridgeLEG1")}}},
        {{"desert2"},
         {{kEmptyDigit, [] {
               // Filled with one leg first, then places 0 and 5 are overwritten; the other order
               // would lose the two special legs.
               Tiles t = all("Desert2_bridgeLEG1");
               t[0] = "Desert2_bridgeLEG2";
               t[5] = "Desert2_bridgeLEG3";
               return t;
           }()},
          {'0', at({{2, "Desert2_bridgeLEG1"}, {3, "Desert2_bridgeLEG2"}, {4, "Desert2_bridgeLEG1"}})},
          {'1', even("Desert2_bridgeLEG1")},
          {'2', even("Desert2_bridgeLEG1", odd("Desert1_bridgeLEG2"))}}},
        {{"desert3", "ufos1", "kubbe1"},
         {{kEmptyDigit, at({{0, "Desert3_bridgeLEG1"}, {5, "Desert3_bridgeLEG3"}})},
          {kOtherDigit, zeroAndFive("Desert3_bridgeLEG2")}}},
        {{"ufos2"},
         {{kEmptyDigit, at({{0, "Ufos2_bridgeLEG1"}, {2, "Ufos2_bridgeLEG2"}, {4, "Ufos2_bridgeLEG3"}, {6, "Ufos2_bridgeLEG2"}, {8, "Ufos2_bridgeLEG4"}})},
          {'0', all("Ufos2_bridgeLEG5")},
          {'1', even("Ufos2_bridgeLEG7", odd("Ufos2_bridgeLEG6"))}}},
        {{"kubbe2"},
         {{kEmptyDigit, zeroAndFive("Kubbe2_bridgeLEG1")},
          {'0', even("Kubbe2_bridgeLEG3")},
          {kOtherDigit, zeroAndFive("Kubbe2_bridgeLEG2")}}},
        {{"missile"},
         {{kEmptyDigit, zeroAndFive("Missile_bridgeLEG1")}, {kOtherDigit, even("Missile_bridgeLEG2")}}},
        {{"kemer"},
         {{kEmptyDigit, zeroAndFive("Kemer_bridgeLEG1")},
          {'0', even("Kemer_bridgeLEG2")},
          {'1', even("Kemer_bridgeLEG3")},
          {kOtherDigit, at({{0, "Kemer_bridgeLEG2"}, {1, "Kemer_bridgeLEG5"}, {2, "Kemer_bridgeLEG6"}, {3, "Kemer_bridgeLEG4"},
                            {4, "Kemer_bridgeLEG5"}, {5, "Kemer_bridgeLEG2"}, {6, "Kemer_bridgeLEG6"}, {7, "Kemer_bridgeLEG4"},
                            {8, "Kemer_bridgeLEG5"}, {9, "Kemer_bridgeLEG6"}})}}},
        {{"city1"},
         {{kEmptyDigit, zeroAndFive("City1_bridgeLEG3")},
          {'0', zeroAndFive("City1_bridgeLEG2")},
          {'1', zeroAndFive("City1_bridgeLEG1")}}},
        {{"city2"},
         {{kEmptyDigit, zeroAndFive("City2_bridgeLEG4")},
          {'0', zeroAndFive("City2_bridgeLEG3")},
          {'1', zeroAndFive("City2_bridgeLEG2")},
          {'2', zeroAndFive("City2_bridgeLEG1")}}},
        {{"city3"},
         {{kEmptyDigit, zeroAndFive("City3_bridgeLEG2")},
          {'0', zeroAndFive("City2_bridgeLEG4")},
          {'1', zeroAndFive("City2_bridgeLEG2")},
          {'2', zeroAndFive("City2_bridgeLEG1")},
          {'3', zeroAndFive("City3_bridgeLEG1")}}},
        {{"city4"},
         {{kEmptyDigit, even("City4_bridgeLEG3")},
          {'0', zeroAndFive("City4_bridgeLEG1")},
          {'1', zeroAndFive("City4_bridgeLEG2")}}},
        {{"ada1"},
         {{kEmptyDigit, at({{0, "Ada1_bridgeLEG6"}, {2, "Ada1_bridgeLEG1"}, {5, "Ada1_bridgeLEG6"}, {8, "Ada1_bridgeLEG4"}})},
          {'0', even("Ada1_bridgeLEG1")},
          {kOtherDigit, at({{0, "Ada1_bridgeLEG2"}, {2, "Ada1_bridgeLEG3"}, {4, "Ada1_bridgeLEG4"}, {6, "Ada1_bridgeLEG5"}, {8, "Ada1_bridgeLEG1"}})}}},
        {{"ada2"},
         {{kEmptyDigit, zeroAndFive("Ada2_bridgeLEG1")}, {kOtherDigit, zeroAndFive("Ada2_bridgeLEG2")}}},
    };
    return table;
}

// The order matters: pickupPieceFor takes the pickup number less one as the index.
constexpr std::array<std::string_view, 9> kPickups = {"Collection1_1", "Collection1_2", "Collection1_3",
                                                      "Collection1_4", "Collection1_5", "Collection1_6",
                                                      "Collection1_7", "Collection1_8", "Collection1_9"};

}  // namespace

// Finds the theme's entry, then its first rule for digit 4. For "desert1" and '0', place 8 gives
// "Desert1_bridgeLEG3" and place 1 gives "".
std::string_view legPieceFor(std::string_view theme, char digit4, int tileInBlock) {
    // Keeps the index into byTile within its ten entries.
    if (tileInBlock < 0 || tileInBlock > 9) return {};
    for (const ThemeLegs& legs : legTable()) {
        bool ours = false;
        for (std::string_view t : legs.themes) ours = ours || t == theme;
        if (!ours) continue;
        // A matching rule ends the search even when its place is empty: "kemer" with '1' at place
        // 1 returns "" and does not go on to the kOtherDigit rule, which would give
        // "Kemer_bridgeLEG5". That last rule also catches kMissingDigit, so such themes still get
        // legs past the last code.
        for (const LegRule& rule : legs.rules)
            if (rule.digit4 == digit4 || rule.digit4 == kOtherDigit) return rule.byTile[static_cast<std::size_t>(tileInBlock)];
        // The theme is known but lists no rule for this digit, as with "desert1" and '7'.
        return {};
    }
    // An unknown theme gets no legs at all, unlike roadPiecesFor, which falls back to "desert3".
    return {};
}

std::string_view pickupPieceFor(char pickupNumber, char pickupKind) {
    // Besides choosing the pickups, this check keeps the index below within 0 to 8: '4' becomes 3,
    // which is "Collection1_4".
    if (pickupKind != '1' || pickupNumber < '1' || pickupNumber > '9') return {};
    return kPickups[static_cast<std::size_t>(pickupNumber - '1')];
}

}  // namespace game
