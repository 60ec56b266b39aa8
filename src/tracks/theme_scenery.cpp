/*
 * Maps a theme name to its background clip and ground colours by scanning a fixed compile-time
 * table, with one row standing in for names that match nothing.
 */
#include "tracks/theme_scenery.h"

#include <array>
#include <utility>

namespace game {

namespace {

constexpr std::array<std::pair<std::string_view, ThemeScenery>, 15> kScenery = {{
    {"desert1", {"Desert1_bg", {111, 91, 234}, {205, 105, 89}}},
    {"desert2", {"Desert2_bg", {192, 131, 130}, {164, 39, 106}}},
    {"desert3", {"Desert3_bg", {36, 37, 62}, {38, 37, 61}}},
    {"ufos1", {"Ufos1_bg", {117, 138, 151}, {32, 58, 62}}},
    {"ufos2", {"Ufos2_bg", {151, 145, 117}, {62, 49, 32}}},
    {"kubbe1", {"Kubbe1_bg", {110, 155, 156}, {120, 153, 135}}},
    {"kubbe2", {"Kubbe2_bg", {113, 156, 110}, {48, 23, 19}}},
    {"missile", {"Missile_bg", {122, 175, 193}, {106, 142, 72}}},
    {"kemer", {"Kemer_bg", {149, 156, 110}, {149, 153, 115}}},
    {"city1", {"City1_bg", {56, 99, 75}, {4, 13, 9}}},
    {"city2", {"City2_bg", {39, 80, 117}, {39, 80, 117}}},
    {"city3", {"City3_bg", {177, 161, 161}, {10, 6, 6}}},
    {"city4", {"City4_bg", {221, 203, 195}, {20, 34, 45}}},
    {"ada1", {"Ada1_bg", {195, 221, 196}, {45, 20, 42}}},
    {"ada2", {"Ada2_bg", {142, 201, 255}, {56, 131, 197}}},
}};

}  // namespace

const ThemeScenery& sceneryFor(std::string_view theme) {
    // Binding by reference matters: the function returns a reference to the matched row, which
    // lives as long as the program, whereas a by-value loop copy would dangle.
    for (const auto& [name, scenery] : kScenery)
        if (name == theme) return scenery;
    // The fallback is picked by position, index 2 being the "desert3" row, so inserting or
    // reordering rows above it changes what unknown names get.
    return kScenery[2].second;
}

}  // namespace game
