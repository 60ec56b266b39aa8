#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace game {

// The full screen the player is on: the main menu or one of its two panels, the track selection,
// or a race (with whatever is over it).
enum class Screen { MainMenu, ChooseTrack, Instructions, Credits, Play };

// The screen's name in the state dump and in scripts' wait lines.
constexpr std::string_view screenName(Screen screen) {
    constexpr std::array<std::string_view, 5> kNames = {"mainMenu", "chooseTrack", "instructions", "credits", "play"};
    return kNames[static_cast<std::size_t>(screen)];
}

}  // namespace game
