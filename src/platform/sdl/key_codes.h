#pragma once

#include <SDL_keycode.h>

#include "platform/display/event.h"

namespace platform {

// The game's key code for an SDL key: the classic keyboard-event codes (arrows 37-40, letters
// 65-90 whatever the case, digits 48-57, space 32, enter 13 on both enter keys, escape 27, F1-F12
// 112-123, keypad digits 96-105, punctuation 186-222). 0 for keys the game has no code for.
int gameKeyCode(SDL_Keycode key);

// The phone's application keys: the back key and the menu key. None for every other key.
AppKey appKeyFor(SDL_Keycode key);

}  // namespace platform
