/*
 * Translates SDL keys into the game's key codes and the application keys, with arithmetic where
 * both sides run in sequence and lookups where they do not.
 */
#include "platform/sdl/key_codes.h"

namespace platform {

namespace {

// Several SDL keys may share a code, as both shift keys do, so a code does not lead back to one
// key.
struct KeyPair {
    SDL_Keycode sdl;
    int code;
};

// Keys outside the contiguous letter and digit ranges.
constexpr KeyPair kNamedKeys[] = {
    {SDLK_BACKSPACE, 8},     {SDLK_TAB, 9},           {SDLK_RETURN, 13},       {SDLK_KP_ENTER, 13},
    {SDLK_RETURN2, 13},      {SDLK_LSHIFT, 16},       {SDLK_RSHIFT, 16},       {SDLK_LCTRL, 17},
    {SDLK_RCTRL, 17},        {SDLK_LALT, 18},         {SDLK_RALT, 18},         {SDLK_PAUSE, 19},
    {SDLK_CAPSLOCK, 20},     {SDLK_ESCAPE, 27},       {SDLK_SPACE, 32},        {SDLK_PAGEUP, 33},
    {SDLK_PAGEDOWN, 34},     {SDLK_END, 35},          {SDLK_HOME, 36},         {SDLK_LEFT, 37},
    {SDLK_UP, 38},           {SDLK_RIGHT, 39},        {SDLK_DOWN, 40},         {SDLK_INSERT, 45},
    {SDLK_DELETE, 46},       {SDLK_KP_MULTIPLY, 106}, {SDLK_KP_PLUS, 107},     {SDLK_KP_MINUS, 109},
    {SDLK_KP_PERIOD, 110},   {SDLK_KP_DIVIDE, 111},   {SDLK_SEMICOLON, 186},   {SDLK_EQUALS, 187},
    {SDLK_COMMA, 188},       {SDLK_MINUS, 189},       {SDLK_PERIOD, 190},      {SDLK_SLASH, 191},
    {SDLK_BACKQUOTE, 192},   {SDLK_LEFTBRACKET, 219}, {SDLK_BACKSLASH, 220},   {SDLK_RIGHTBRACKET, 221},
    {SDLK_QUOTE, 222},
};

// The index is the digit. SDL numbers keypad 0 after keypad 9, so subtracting a first key would
// not work here.
constexpr SDL_Keycode kKeypadDigits[] = {SDLK_KP_0, SDLK_KP_1, SDLK_KP_2, SDLK_KP_3, SDLK_KP_4,
                                         SDLK_KP_5, SDLK_KP_6, SDLK_KP_7, SDLK_KP_8, SDLK_KP_9};

}  // namespace

int gameKeyCode(SDL_Keycode key) {
    // SDL names letters by their lower-case character.
    if (key >= SDLK_a && key <= SDLK_z) return 65 + (key - SDLK_a);
    // The 7 in the top row gives 48 + 7 = 55, but on the keypad 96 + 7 = 103, so the two stay
    // distinct.
    if (key >= SDLK_0 && key <= SDLK_9) return 48 + (key - SDLK_0);
    // F5 gives 112 + 4 = 116.
    if (key >= SDLK_F1 && key <= SDLK_F12) return 112 + (key - SDLK_F1);
    for (int i = 0; i < 10; ++i)
        if (key == kKeypadDigits[i]) return 96 + i;
    for (const KeyPair& pair : kNamedKeys)
        if (pair.sdl == key) return pair.code;
    return 0;
}

// These keys get 0 from gameKeyCode, so they can be recognised only through this function.
AppKey appKeyFor(SDL_Keycode key) {
    switch (key) {
        case SDLK_AC_BACK: return AppKey::Back;
        case SDLK_MENU:
        case SDLK_APPLICATION: return AppKey::Menu;
        default: return AppKey::None;
    }
}

}  // namespace platform
