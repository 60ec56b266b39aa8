#pragma once

#include <memory>
#include <string>

#include "platform/media/audio.h"
#include "platform/media/music_rendering.h"
#include "platform/media/sound_set.h"

namespace platform {

// The General MIDI soundfont that music files play through, unless SDL_SOUNDFONTS names another.
inline constexpr const char* kDefaultSoundFont = "/usr/share/sounds/sf2/TimGM6mb.sf2";

// Opens the audio device with SDL2_mixer (44.1 kHz, 16-bit stereo) and hands it `sounds`.
// Effects play on mixer channels from memory; music plays on the mixer's music stream, and the
// game sees it as one more channel. Returns null with `error` set when SDL's audio cannot start
// or no device opens. A MIDI music with its rendering beside it (musicRenderingOf) streams the
// rendering, and plays live through the soundfont only without one. A music file that does not
// load is reported on stderr and its cue stays silent. Only one such device may be open at a time.
std::unique_ptr<AudioDevice> createSdlAudio(SoundSet sounds, std::string& error);

}  // namespace platform
