/*
 * Maps a theme name to the clip classes its road is drawn with, through a table fixed at compile
 * time. roadPiecesFor compares the name with the rows in order and returns a reference into that
 * table, which stays valid for the whole run. The strings in a row follow the field order of
 * ThemeRoadPieces, so swapping two of them swaps the pieces on the road.
 */
#include "race/road_pieces.h"

#include <array>
#include <utility>

namespace game {

namespace {

using Row = std::pair<std::string_view, ThemeRoadPieces>;

// Themes that share a row share its clips: "ufos1" and "kubbe1" draw the "desert3" road,
// "kubbe2" the "desert1" road pieces with its own strip pieces.
constexpr std::array<Row, 15> kRoadPieces = {{
    {"desert1", {"Desert1_road1", "Desert1_road2", "Desert1_bridge", "Desert1_bridge", "Desert1_bridge"}},
    {"desert2", {"Desert2_road1", "Desert2_road2", "Desert2_bridge", "Desert2_bridge", "Desert2_bridge"}},
    {"desert3", {"Desert3_road1", "Desert3_road2", "Desert3_bridge", "Desert3_bridge", "Desert3_bridge2"}},
    {"ufos1", {"Desert3_road1", "Desert3_road2", "Desert3_bridge", "Desert3_bridge", "Desert3_bridge2"}},
    {"ufos2", {"Ufos2_road1", "Ufos2_road2", "Ufos2_bridge", "Ufos2_bridge", "Ufos2_bridge"}},
    {"kubbe1", {"Desert3_road1", "Desert3_road2", "Desert3_bridge", "Desert3_bridge", "Desert3_bridge2"}},
    {"kubbe2", {"Desert1_road1", "Desert1_road2", "Kubbe2_bridge", "Kubbe2_bridge", "Kubbe2_bridge2"}},
    {"missile", {"Missile_road1", "Missile_road2", "Missile_bridge", "Missile_bridge", "Missile_bridge2"}},
    {"kemer", {"Kemer_road1", "Kemer_road2", "Kemer_bridge", "Kemer_bridge", "Kemer_bridge"}},
    {"city1", {"City1_road1", "City1_road2", "City1_bridge2", "City1_bridge", "City1_bridge"}},
    {"city2", {"City2_road1", "City2_road2", "City2_bridge", "City2_bridge", "City2_bridge"}},
    {"city3", {"City3_road1", "City3_road2", "City3_bridge2", "City3_bridge2", "City3_bridge"}},
    {"city4", {"City4_road1", "City4_road2", "City4_bridge", "City4_bridge", "City4_bridge"}},
    {"ada1", {"Ada1_road1", "Ada1_road2", "Ada1_bridge", "Ada1_bridge", "Ada1_bridge"}},
    {"ada2", {"Ada2_road1", "Ada2_road2", "Ada2_bridge", "Ada2_bridge", "Ada2_bridge2"}},
}};

}  // namespace

const ThemeRoadPieces& roadPiecesFor(std::string_view theme) {
    // Bound by reference on purpose: with a copy, the returned reference would dangle.
    for (const auto& [name, pieces] : kRoadPieces)
        if (name == theme) return pieces;
    // Index 2 is the "desert3" row; inserting a row above it would change what unknown themes get.
    return kRoadPieces[2].second;
}

}  // namespace game
