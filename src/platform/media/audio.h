#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// A volume object: one level (0..1) that the sounds started with it play at.
struct Volume {
    double level = 1;
};

// A playing sound. Stopping a channel that has ended is harmless.
class AudioChannel {
public:
    virtual ~AudioChannel() = default;
    virtual void stop() = 0;
    virtual void setVolume(double level) = 0;  // 0..1
    virtual bool playing() const = 0;
};

// Plays the game's sound cues by name.
class AudioDevice {
public:
    static constexpr int kLoopForever = -1;

    virtual ~AudioDevice() = default;
    // Starts the cue `startMs` milliseconds into its sound (every repetition starts there too),
    // playing it `loops` times in all (kLoopForever: until stopped), at `level` (0..1). Returns
    // null when the cue is unknown or no channel is free: the game carries on silently.
    virtual std::shared_ptr<AudioChannel> play(std::string_view cue, double startMs, int loops, double level) = 0;
    // The global mixer's volume, 0..1, applied on top of every channel.
    virtual void setMasterVolume(double level) = 0;
    // Gives the device one more effect (mono 16-bit PCM at 44.1 kHz) under `cue`, replacing one of
    // that name: effects made while the game starts arrive one by one.
    virtual void addEffect(std::string_view cue, std::vector<std::int16_t> pcm) = 0;
    // Gives the device a music file (streamed when played) under `cue` and loads it. A file that
    // does not load is reported on stderr and its cue stays silent.
    virtual void addMusic(std::string_view cue, const std::string& path) = 0;
    // Tells the device where the music of `cue` is without loading it: a loaded music holds its
    // own synthesizer and soundfont (megabytes), so the game keeps only the one it plays loaded.
    virtual void registerMusic(std::string_view cue, const std::string& path) = 0;
    // Loads a registered music now (nothing when it is loaded or unknown). Playing a registered
    // music that is not loaded loads it first.
    virtual void loadMusic(std::string_view cue) = 0;
    // Lets go of a loaded music, stopping it if it plays; it stays registered.
    virtual void releaseMusic(std::string_view cue) = 0;
};

// A device that plays nothing and records what it was asked to play: used headless and in tests.
class SilentAudio : public AudioDevice {
public:
    struct Played {
        std::string cue;
        double startMs;
        int loops;
        double level;
        int channel;  // serial number of the channel it got, from 1
    };

    std::shared_ptr<AudioChannel> play(std::string_view cue, double startMs, int loops, double level) override;
    void setMasterVolume(double level) override { masterVolume_ = level; }
    void addEffect(std::string_view cue, std::vector<std::int16_t>) override { soundsAdded_.emplace_back(cue); }
    void addMusic(std::string_view cue, const std::string&) override;
    void registerMusic(std::string_view, const std::string&) override {}
    void loadMusic(std::string_view cue) override;
    void releaseMusic(std::string_view cue) override;
    // The names given to addEffect and addMusic, in order.
    const std::vector<std::string>& soundsAdded() const { return soundsAdded_; }
    // Every music load and release that changed what is loaded, in order: "load X", "release X".
    // Headless there are no files, so any cue loads.
    const std::vector<std::string>& musicLog() const { return musicLog_; }
    const std::vector<std::string>& loadedMusic() const { return loadedMusic_; }

    const std::vector<Played>& played() const { return played_; }
    void clearLog() { played_.clear(); }
    double masterVolume() const { return masterVolume_; }
    // Channels still playing (not stopped; looping ones never end on their own here).
    int playingChannels() const;
    // The level a channel of this device plays at now (after setVolume); -1 for another device's.
    static double levelOf(const AudioChannel& channel);

private:
    class Channel;
    std::vector<Played> played_;
    std::vector<std::weak_ptr<Channel>> channels_;
    double masterVolume_ = 1;
    std::vector<std::string> soundsAdded_;
    std::vector<std::string> musicLog_;
    std::vector<std::string> loadedMusic_;
};

}  // namespace platform
