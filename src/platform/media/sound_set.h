#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace platform {

// The sounds an audio device is given, by cue name: effects as mono 16-bit PCM at 44.1 kHz held
// in memory, music as files that the device streams (MIDI through the General MIDI soundfont).
// A cue name is either an effect or a music piece, never both.
struct SoundSet {
    std::map<std::string, std::vector<std::int16_t>, std::less<>> effects;
    std::map<std::string, std::string, std::less<>> musicFiles;
};

}  // namespace platform
