// The game's side of sound: cues by name on the engine and effect channels.

#include <algorithm>

#include "shell/game.h"
#include "shell/sound_bank.h"

namespace game {

void Game::playEffect(std::string_view cue) {
    effectChannel = audio_.play(cue, 0, 1, effectsVolume.level);
}

// Plays at the louder of the two volumes: with effects at 0 and music at 0.6 the cue sounds at
// 0.6, and it falls silent only when both are at zero.
void Game::playInterfaceCue(std::string_view cue) {
    effectChannel = audio_.play(cue, 0, 1, std::max(effectsVolume.level, musicVolume.level));
}

void Game::keepOnlyMusic(std::string_view cue) {
    for (const SoundCue& other : soundCues())
        if (other.kind == CueKind::Music && other.name != cue) audio_.releaseMusic(other.name);
    audio_.loadMusic(cue);
}

void Game::startMusic(std::string_view cue) {
    // The old track stops before keepOnlyMusic releases it.
    if (musicChannel) musicChannel->stop();
    keepOnlyMusic(cue);
    musicChannel = audio_.play(cue, 1, platform::AudioDevice::kLoopForever, musicVolume.level);
}

void Game::switchEngineLoop(std::string_view cue, double startMs) {
    // Stopped before the handle is replaced, since the old loop would otherwise play on with
    // nothing here to stop it.
    if (engineChannel) engineChannel->stop();
    engineChannel = audio_.play(cue, startMs, platform::AudioDevice::kLoopForever, effectsVolume.level);
}

}  // namespace game
