#include "platform/sdl/sdl_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <vector>

#include "platform/free_memory.h"
#include "platform/sdl/pcm_chunks.h"

namespace platform {

namespace {

constexpr int kMixerChannels = 16;  // effects that may sound at once
constexpr int kBufferFrames = 1024;  // ~23 ms of latency
// A stopped effect fades out over this long instead of being cut mid-wave, which would click.
constexpr int kStopFadeMs = 12;

int mixerVolume(double level) { return static_cast<int>(std::lround(std::clamp(level, 0.0, 1.0) * MIX_MAX_VOLUME)); }

// What the device and its channels share: which channel object owns each mixer channel and the
// music stream right now, and the levels. A channel that outlives the device finds it closed and
// does nothing.
struct MixerState {
    bool open = true;
    double master = 1;
    std::vector<std::uint64_t> channelOwner = std::vector<std::uint64_t>(kMixerChannels, 0);
    std::uint64_t musicOwner = 0;
    double musicLevel = 1;
    std::uint64_t nextSerial = 1;

    void applyMusicVolume() const { Mix_VolumeMusic(mixerVolume(musicLevel * master)); }
};

// A sound on one mixer channel. When the sound ends the mixer may hand that channel to another
// sound: the owner serial tells this object that it no longer holds it.
class EffectChannel final : public AudioChannel {
public:
    explicit EffectChannel(std::shared_ptr<MixerState> state) : state_(std::move(state)) {}
    // Makes this object the handle of the sound now on mixer channel `index`.
    void hold(int index, std::uint64_t serial) {
        index_ = index;
        serial_ = serial;
    }

    void stop() override {
        if (!holds()) return;
        state_->channelOwner[static_cast<std::size_t>(index_)] = 0;
        Mix_FadeOutChannel(index_, kStopFadeMs);
    }
    void setVolume(double level) override {
        if (holds()) Mix_Volume(index_, mixerVolume(level));
    }
    bool playing() const override { return holds() && Mix_Playing(index_) != 0; }

private:
    bool holds() const {
        return serial_ != 0 && state_->open && state_->channelOwner[static_cast<std::size_t>(index_)] == serial_;
    }
    std::shared_ptr<MixerState> state_;
    int index_ = 0;
    std::uint64_t serial_ = 0;  // 0: holds nothing
};

// The music stream, seen as a channel: it holds the stream until another music starts.
class MusicChannel final : public AudioChannel {
public:
    explicit MusicChannel(std::shared_ptr<MixerState> state) : state_(std::move(state)) {}
    void hold(std::uint64_t serial) { serial_ = serial; }

    void stop() override {
        if (!holds()) return;
        state_->musicOwner = 0;
        Mix_HaltMusic();
    }
    void setVolume(double level) override {
        if (!holds()) return;
        state_->musicLevel = level;
        state_->applyMusicVolume();
    }
    bool playing() const override { return holds() && Mix_PlayingMusic() != 0; }

private:
    bool holds() const { return serial_ != 0 && state_->open && state_->musicOwner == serial_; }
    std::shared_ptr<MixerState> state_;
    std::uint64_t serial_ = 0;
};

// Channel handles, reused once nobody but the pool holds them: the engine loop switches sound
// many times a race, and a steady race frame must not allocate. A handle the game still holds is
// never handed out again, so it can never reach a later sound.
template <class Channel>
class ChannelPool {
public:
    explicit ChannelPool(std::shared_ptr<MixerState> state) : state_(std::move(state)) { handles_.reserve(kMixerChannels + 8); }

    std::shared_ptr<Channel> take() {
        for (const std::shared_ptr<Channel>& handle : handles_)
            if (handle.use_count() == 1) return handle;
        handles_.push_back(std::make_shared<Channel>(state_));
        return handles_.back();
    }

private:
    std::shared_ptr<MixerState> state_;
    std::vector<std::shared_ptr<Channel>> handles_;
};

class SdlAudio final : public AudioDevice {
public:
    ~SdlAudio() override;
    bool open(SoundSet sounds, std::string& error);

    std::shared_ptr<AudioChannel> play(std::string_view cue, double startMs, int loops, double level) override;
    void setMasterVolume(double level) override;
    void addEffect(std::string_view cue, std::vector<std::int16_t> pcm) override;
    void addMusic(std::string_view cue, const std::string& path) override {
        registerMusic(cue, path);
        loadMusic(cue);
    }
    void registerMusic(std::string_view cue, const std::string& path) override;
    void loadMusic(std::string_view cue) override;
    void releaseMusic(std::string_view cue) override;

private:
    struct FreeMusic {
        void operator()(Mix_Music* music) const { Mix_FreeMusic(music); }
    };
    // A music file and, while it is loaded, its stream.
    struct Music {
        std::string path;
        std::unique_ptr<Mix_Music, FreeMusic> stream;
    };

    std::shared_ptr<AudioChannel> playEffect(PcmChunks& sound, double startMs, int loops, double level);
    std::shared_ptr<AudioChannel> playMusic(Mix_Music* music, double startMs, int loops, double level);
    // Opens the file; false (reported, once per load) when it cannot be.
    bool open(const std::string& cue, Music& music);

    bool audioStarted_ = false;
    bool mixerOpen_ = false;
    std::shared_ptr<MixerState> state_ = std::make_shared<MixerState>();
    ChannelPool<EffectChannel> effectHandles_{state_};
    ChannelPool<MusicChannel> musicHandles_{state_};
    std::map<std::string, std::unique_ptr<PcmChunks>, std::less<>> effects_;
    std::map<std::string, Music, std::less<>> music_;
    Mix_Music* playing_ = nullptr;  // the stream Mix_PlayMusic last started
};

bool SdlAudio::open(SoundSet sounds, std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = std::string("cannot start SDL audio: ") + SDL_GetError();
        return false;
    }
    audioStarted_ = true;
    // Exactly the format the effects are made in: SDL converts for the hardware if it must.
    if (Mix_OpenAudioDevice(PcmChunks::kSampleRate, AUDIO_S16SYS, PcmChunks::kChannels, kBufferFrames, nullptr, 0) != 0) {
        error = std::string("cannot open an audio device: ") + Mix_GetError();
        return false;
    }
    mixerOpen_ = true;
    Mix_AllocateChannels(kMixerChannels);

    for (auto& [cue, pcm] : sounds.effects) effects_.emplace(cue, std::make_unique<PcmChunks>(pcm));
    Mix_Init(MIX_INIT_MID);
    if (!std::getenv("SDL_SOUNDFONTS")) Mix_SetSoundFonts(kDefaultSoundFont);
    // Known, loaded when first needed.
    for (const auto& [cue, path] : sounds.musicFiles) registerMusic(cue, path);
    return true;
}

void SdlAudio::registerMusic(std::string_view cue, const std::string& path) {
    const auto found = music_.find(cue);
    if (found == music_.end()) {
        music_.emplace(std::string(cue), Music{path, nullptr});
        return;
    }
    if (found->second.path == path) return;
    releaseMusic(cue);
    found->second.path = path;
}

void SdlAudio::loadMusic(std::string_view cue) {
    if (const auto found = music_.find(cue); found != music_.end() && !found->second.stream)
        open(found->first, found->second);
}

void SdlAudio::releaseMusic(std::string_view cue) {
    const auto found = music_.find(cue);
    if (found == music_.end() || !found->second.stream) return;
    if (found->second.stream.get() == playing_) {
        // Its channel handle stops holding the stream: stopping it later halts nothing else.
        state_->musicOwner = 0;
        Mix_HaltMusic();
        playing_ = nullptr;
    }
    found->second.stream.reset();
    returnFreedMemory();  // a MIDI music's synthesizer and soundfont are megabytes
}

bool SdlAudio::open(const std::string& cue, Music& music) {
    std::error_code ec;
    // The build's rendering of a MIDI piece streams from its file; only without one (or when it
    // does not load) the piece plays through a synthesizer that holds the whole soundfont.
    if (const std::string rendering = musicRenderingOf(music.path);
        !rendering.empty() && std::filesystem::is_regular_file(rendering, ec)) {
        music.stream.reset(Mix_LoadMUS(rendering.c_str()));
        if (music.stream) return true;
        std::cerr << "sound: music " << cue << ": cannot load " << rendering << " (" << Mix_GetError()
                  << "); playing " << music.path << " instead\n";
    }
    if (!std::filesystem::is_regular_file(music.path, ec)) {
        std::cerr << "sound: music " << cue << ": no file " << music.path << "; it stays silent\n";
        return false;
    }
    music.stream.reset(Mix_LoadMUS(music.path.c_str()));
    if (!music.stream) {
        std::cerr << "sound: music " << cue << ": cannot load " << music.path << " (" << Mix_GetError()
                  << "); it stays silent\n";
        return false;
    }
    return true;
}

SdlAudio::~SdlAudio() {
    state_->open = false;
    if (mixerOpen_) {
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
    }
    playing_ = nullptr;
    music_.clear();
    effects_.clear();
    if (mixerOpen_) {
        Mix_CloseAudio();
        Mix_Quit();
    }
    if (audioStarted_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::shared_ptr<AudioChannel> SdlAudio::play(std::string_view cue, double startMs, int loops, double level) {
    if (const auto effect = effects_.find(cue); effect != effects_.end())
        return playEffect(*effect->second, startMs, loops, level);
    if (const auto music = music_.find(cue); music != music_.end()) {
        if (!music->second.stream && !open(music->first, music->second)) return nullptr;
        return playMusic(music->second.stream.get(), startMs, loops, level);
    }
    return nullptr;
}

std::shared_ptr<AudioChannel> SdlAudio::playEffect(PcmChunks& sound, double startMs, int loops, double level) {
    Mix_Chunk* chunk = sound.from(startMs);
    if (!chunk) return nullptr;
    // Take a free channel and set its level first, so the sound never starts at another's level.
    const int index = Mix_GroupAvailable(-1);
    if (index < 0 || index >= kMixerChannels) return nullptr;
    Mix_Volume(index, mixerVolume(level));
    const int repeats = loops == kLoopForever ? -1 : std::max(loops, 1) - 1;
    if (Mix_PlayChannel(index, chunk, repeats) < 0) return nullptr;
    const std::uint64_t serial = state_->nextSerial++;
    state_->channelOwner[static_cast<std::size_t>(index)] = serial;
    std::shared_ptr<EffectChannel> handle = effectHandles_.take();
    handle->hold(index, serial);
    return handle;
}

std::shared_ptr<AudioChannel> SdlAudio::playMusic(Mix_Music* music, double startMs, int loops, double level) {
    state_->musicLevel = level;
    state_->applyMusicVolume();
    if (Mix_PlayMusic(music, loops == kLoopForever ? -1 : std::max(loops, 1)) != 0) {
        std::cerr << "sound: cannot play music: " << Mix_GetError() << "\n";
        return nullptr;
    }
    // Where the format can seek; MIDI through the soundfont starts from its beginning.
    if (startMs > 0) Mix_SetMusicPosition(startMs / 1000);
    playing_ = music;
    const std::uint64_t serial = state_->nextSerial++;
    state_->musicOwner = serial;
    std::shared_ptr<MusicChannel> handle = musicHandles_.take();
    handle->hold(serial);
    return handle;
}

void SdlAudio::addEffect(std::string_view cue, std::vector<std::int16_t> pcm) {
    auto sound = std::make_unique<PcmChunks>(pcm);
    if (const auto found = effects_.find(cue); found != effects_.end()) {
        // Channels may still play the old sound's chunks: stop them before they go.
        for (int i = 0; i < kMixerChannels; ++i)
            if (Mix_Playing(i) && sound) Mix_HaltChannel(i);
        found->second = std::move(sound);
        return;
    }
    effects_.emplace(std::string(cue), std::move(sound));
}

void SdlAudio::setMasterVolume(double level) {
    state_->master = std::clamp(level, 0.0, 1.0);
    Mix_MasterVolume(mixerVolume(state_->master));
    state_->applyMusicVolume();
}

}  // namespace

std::unique_ptr<AudioDevice> createSdlAudio(SoundSet sounds, std::string& error) {
    auto device = std::make_unique<SdlAudio>();
    if (!device->open(std::move(sounds), error)) return nullptr;
    return device;
}

}  // namespace platform
