#pragma once

#include <memory>
#include <string>

#include "platform/media/audio.h"
#include "platform/media/sound_set.h"

namespace platform {

// Plays the game's sounds through the browser's Web Audio: effects from the PCM the game
// synthesizes, music from the compressed rendering of each music file that the build puts
// beside it (X.mid is played from X.ogg). Sixteen effects may sound at once, as on the desktop.
// Browsers start audio only after the player's first gesture: until then one-shot effects are
// skipped and loops and music wait, starting when it comes. The page suspends the audio while it
// is hidden. Null with `error` set when the browser has no Web Audio.
std::unique_ptr<AudioDevice> createWebAudio(SoundSet sounds, std::string& error);

}  // namespace platform
