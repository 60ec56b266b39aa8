#pragma once

// The game's sound cues and what each is made of: the engine loops and effects are synthesized
// from recipes at start-up, the two music pieces are MIDI files in the sound folder.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/assets/package_loader.h"
#include "platform/media/audio.h"
#include "platform/media/sound_set.h"
#include "platform/media/synth.h"

namespace game {

// The two music pieces: the menus' and the race's.
inline constexpr std::string_view kMenuMusic = "MenuMusic";
inline constexpr std::string_view kRaceMusic = "RaceMusic";

enum class CueKind {
    OneShot,  // played once; starts and ends at silence
    Loop,     // played over and over; its last sample leads into its first without a click
    Music,    // a MIDI file, played by the device's music stream
};

struct SoundCue {
    std::string_view name;
    CueKind kind;
    double seconds;                         // length of the synthesized sound; 0 for music
    std::string_view file;                  // music: the file in the sound folder
    platform::synth::Signal (*render)();    // one-shots and loops: the recipe
};

// Every cue the game plays.
std::span<const SoundCue> soundCues();
// Null for a name that is no cue.
const SoundCue* findSoundCue(std::string_view name);

// The cue as mono 16-bit PCM at 44.1 kHz; empty for music and for names that are no cue.
std::vector<std::int16_t> renderCue(std::string_view name);

enum class SoundParts {
    All,   // every synthesized cue rendered, and the music
    None,  // nothing yet: the cues are given to the device one by one while the game starts
};

// What the audio device is given: the synthesized cues rendered and every music cue as its file
// in `soundDir`.
platform::SoundSet buildSoundBank(const std::string& soundDir, SoundParts parts = SoundParts::All);

// Which screen a run opens with, for the sounds it needs first.
enum class FirstScreen {
    Menus,  // the preloader, then the menus: their music loads with the package
    Race,   // straight into a race: the menus' music loads when the way back first plays it
};

// Queues the making of every cue on `loader`, for `audio`: the menus' music first when the run
// opens with the menus, then every effect, each rendered when its job runs. Every other music is
// only made known to the device (a loaded MIDI music holds a synthesizer and soundfont of its
// own); the game loads it when its screen comes.
void queueSoundLoading(platform::PackageLoader& loader, platform::AudioDevice& audio, const std::string& soundDir,
                       FirstScreen first);

}  // namespace game
