/*
 * Pins down two separate translations of SDL keycodes: one to the numeric codes the game reads,
 * where 0 means no code, and one to application keys.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/sdl/key_codes.h"

using namespace platform;

TEST(KeyCodes, SdlKeysMapToTheGameCodes) {
    // Letters expect the capital's code: SDLK_a is 97 in SDL but must give 65, since 97 is the
    // code for keypad 1. Both Enter keys share 13.
    const struct {
        SDL_Keycode key;
        int code;
    } cases[] = {
        {SDLK_LEFT, 37},   {SDLK_UP, 38},       {SDLK_RIGHT, 39},    {SDLK_DOWN, 40},     {SDLK_a, 65},
        {SDLK_d, 68},      {SDLK_w, 87},        {SDLK_s, 83},        {SDLK_x, 88},        {SDLK_n, 78},
        {SDLK_p, 80},      {SDLK_z, 90},        {SDLK_0, 48},        {SDLK_9, 57},        {SDLK_SPACE, 32},
        {SDLK_RETURN, 13}, {SDLK_KP_ENTER, 13}, {SDLK_ESCAPE, 27},   {SDLK_F1, 112},      {SDLK_F12, 123},
        {SDLK_KP_0, 96},   {SDLK_KP_1, 97},     {SDLK_KP_9, 105},    {SDLK_LSHIFT, 16},   {SDLK_BACKSPACE, 8},
        {SDLK_COMMA, 188}, {SDLK_QUOTE, 222},   {SDLK_VOLUMEUP, 0},  {SDLK_AC_BACK, 0},   {SDLK_UNKNOWN, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(gameKeyCode(c.key), c.code) << SDL_GetKeyName(c.key);
}

TEST(KeyCodes, BackAndMenuKeysAreApplicationKeys) {
    EXPECT_EQ(appKeyFor(SDLK_AC_BACK), AppKey::Back);
    EXPECT_EQ(appKeyFor(SDLK_MENU), AppKey::Menu);
    EXPECT_EQ(appKeyFor(SDLK_APPLICATION), AppKey::Menu);
    // Escape has game code 27 but no application key; SDLK_AC_BACK is the reverse, with code 0 and
    // Back.
    EXPECT_EQ(appKeyFor(SDLK_ESCAPE), AppKey::None);
    EXPECT_EQ(appKeyFor(SDLK_p), AppKey::None);
}
