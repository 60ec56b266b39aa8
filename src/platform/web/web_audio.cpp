#include "platform/web/web_audio.h"

#include <emscripten.h>

#include <algorithm>
#include <cstdint>
#include <iostream>

#include "platform/media/music_rendering.h"

namespace platform {

namespace {

constexpr int kMaxEffects = 16;     // effects that may sound at once
constexpr double kSampleRate = 44100;
constexpr double kStopFadeSeconds = 0.012;  // a stopped sound fades instead of clicking

// The JavaScript half. Its state lives on Module.webAudio: the sounds by cue and the channels by
// id. The audio context is made on the player's first gesture (Module.startAudio, called by the
// page): browsers refuse to start one earlier. Until then sounds wait as raw samples or bytes.

EM_JS(int, webAudioOpen, (), {
    if (!(window.AudioContext || window.webkitAudioContext)) return 0;
    const audio = {context : null, master : null, masterLevel : 1, sounds : {}, channels : {}, nextId : 1, effects : 0};
    Module.webAudio = audio;
    // Makes a sound playable once the context exists; starts the channels that waited for it.
    audio.prepare = function(sound) {
        const ready = function(buffer) {
            sound.buffer = buffer;
            const waiting = sound.waiting;
            sound.waiting = [];
            for (const start of waiting) start();
        };
        if (sound.samples) {
            const buffer = audio.context.createBuffer(1, Math.max(sound.samples.length, 1), sound.rate);
            buffer.getChannelData(0).set(sound.samples);
            sound.samples = null;
            ready(buffer);
        } else if (sound.bytes) {
            const bytes = sound.bytes;
            sound.bytes = null;
            audio.context.decodeAudioData(bytes).then(function(buffer) {
                if (sound.loaded) ready(buffer);  // released while it decoded: dropped
            }, function() {
                console.warn('sound: music ' + sound.name + ' does not decode; it stays silent');
            });
        }
    };
    // Reads a registered music's file; it decodes once the context exists.
    audio.load = function(sound) {
        if (!sound.music || sound.loaded) return;
        // A piece of the package still to come (pieces.js): read once it is here.
        if (Module.pieces && !Module.pieces.here(sound.file)) {
            if (!sound.awaited) {
                sound.awaited = true;
                Module.pieces.later(sound.file, function() {
                    sound.awaited = false;
                    if (sound.wanted) audio.load(sound);
                });
            }
            sound.wanted = true;
            return;
        }
        sound.loaded = true;
        try {
            const bytes = FS.readFile(sound.file);
            sound.bytes = bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.byteLength);
        } catch (e) {
            console.warn('sound: music ' + sound.name + ': no file ' + sound.file + '; it stays silent');
            return;
        }
        if (audio.context) audio.prepare(sound);
    };
    Module.startAudio = function() {
        if (audio.context) return audio.context;
        const Context = window.AudioContext || window.webkitAudioContext;
        audio.context = new Context();
        audio.master = audio.context.createGain();
        audio.master.gain.value = audio.masterLevel;
        audio.master.connect(audio.context.destination);
        for (const name in audio.sounds) audio.prepare(audio.sounds[name]);
        return audio.context;
    };
    return 1;
});

EM_JS(void, webAudioAddEffect, (const char* cue, const std::int16_t* samples, int count, double rate), {
    const source = HEAP16.subarray(samples >> 1, (samples >> 1) + count);
    const data = new Float32Array(count);
    for (let i = 0; i < count; ++i) data[i] = source[i] / 32768;
    const name = UTF8ToString(cue);
    Module.webAudio.sounds[name] = {name : name, samples : data, rate : rate, buffer : null, music : false, waiting : []};
});

// A music known by its file, not read until it is loaded (a decoded piece takes tens of MB).
EM_JS(void, webAudioRegisterMusic, (const char* cue, const char* path), {
    const name = UTF8ToString(cue);
    const old = Module.webAudio.sounds[name];
    if (old && old.music && old.file == UTF8ToString(path)) return;
    Module.webAudio.sounds[name] = {name : name, file : UTF8ToString(path), loaded : false, bytes : null, buffer : null,
                                    music : true, waiting : []};
});

EM_JS(void, webAudioLoadMusic, (const char* cue), {
    const audio = Module.webAudio;
    const sound = audio.sounds[UTF8ToString(cue)];
    if (sound) audio.load(sound);
});

// Drops a loaded music's bytes and samples, stopping its channels; it stays registered.
EM_JS(void, webAudioReleaseMusic, (const char* cue), {
    const audio = Module.webAudio;
    const sound = audio.sounds[UTF8ToString(cue)];
    if (!sound || !sound.music) return;
    for (const id in audio.channels) {
        const channel = audio.channels[id];
        if (channel.sound !== sound) continue;
        if (channel.source) { channel.source.onended = null; channel.source.stop(); }
        channel.finish(0);
    }
    sound.loaded = false;
    sound.wanted = false;  // a piece still to come is not read when it does
    sound.bytes = null;
    sound.buffer = null;
    sound.waiting = [];
});

// Returns the channel id, or 0 when no channel is free or a one-shot comes before audio started.
EM_JS(int, webAudioPlay, (const char* cue, double startSeconds, int loops, double level, int maxEffects), {
    const audio = Module.webAudio;
    const sound = audio.sounds[UTF8ToString(cue)];
    if (!sound) return 0;
    const running = audio.context && audio.context.state == 'running';
    if (!sound.music) {
        if (audio.effects >= maxEffects) return 0;
        if (!running && loops != -1) return 0;
    }
    if (sound.music) audio.load(sound);  // playing a registered music loads it first
    const id = audio.nextId++;
    const channel = {gain : null, source : null, level : level, playing : true, effect : !sound.music, sound : sound};
    if (channel.effect) audio.effects++;
    audio.channels[id] = channel;
    // A channel that ends lets go of its gain node, after `fadeSeconds` when it fades out.
    channel.finish = function(fadeSeconds) {
        if (!channel.playing) return;
        channel.playing = false;
        if (channel.effect) audio.effects--;
        delete audio.channels[id];
        const gain = channel.gain;
        if (!gain) return;
        if (fadeSeconds > 0) setTimeout(function() { gain.disconnect(); }, fadeSeconds * 1000 + 50);
        else gain.disconnect();
    };
    const start = function() {
        if (!channel.playing) return;
        const context = audio.context;
        const buffer = sound.buffer;
        const offset = Math.max(startSeconds, 0);
        if (offset >= buffer.duration) { channel.finish(0); return; }
        channel.gain = context.createGain();
        channel.gain.gain.value = channel.level;
        channel.gain.connect(audio.master);
        const source = context.createBufferSource();
        source.buffer = buffer;
        // Every repetition starts at the offset too.
        if (loops == -1 || loops > 1) {
            source.loop = true;
            source.loopStart = offset;
            source.loopEnd = buffer.duration;
        }
        source.connect(channel.gain);
        source.onended = function() { channel.finish(0); };
        source.start(0, offset);
        if (loops > 1) source.stop(context.currentTime + loops * (buffer.duration - offset));
        channel.source = source;
    };
    if (sound.buffer) start();
    else sound.waiting.push(start);
    return id;
});

EM_JS(void, webAudioStop, (int id, double fadeSeconds), {
    const audio = Module.webAudio;
    const channel = audio.channels[id];
    if (!channel) return;
    if (channel.source) {
        const now = audio.context.currentTime;
        channel.gain.gain.setTargetAtTime(0, now, fadeSeconds / 3);
        channel.source.onended = null;
        channel.source.stop(now + fadeSeconds);
    }
    channel.finish(fadeSeconds);
});

EM_JS(void, webAudioSetVolume, (int id, double level), {
    const channel = Module.webAudio.channels[id];
    if (!channel) return;
    channel.level = level;
    if (channel.gain) channel.gain.gain.value = level;
});

EM_JS(int, webAudioPlaying, (int id), { return Module.webAudio.channels[id] ? 1 : 0; });

EM_JS(void, webAudioSetMaster, (double level), {
    const audio = Module.webAudio;
    audio.masterLevel = level;
    if (audio.master) audio.master.gain.value = level;
});

EM_JS(void, webAudioClose, (), {
    const audio = Module.webAudio;
    if (!audio) return;
    for (const id in audio.channels) {
        const channel = audio.channels[id];
        if (channel.source) { channel.source.onended = null; channel.source.stop(); }
    }
    if (audio.context) audio.context.close();
    Module.webAudio = null;
    Module.startAudio = null;
});

// The browser has no MIDI synthesizer: it plays the build's rendering of each piece.
std::string compressedMusic(const std::string& path) {
    const std::string rendering = musicRenderingOf(path);
    return rendering.empty() ? path : rendering;
}

// What the device and its channels share: a channel that outlives the device does nothing.
struct WebAudioState {
    bool open = true;
};

class WebChannel final : public AudioChannel {
public:
    WebChannel(std::shared_ptr<const WebAudioState> state, int id) : state_(std::move(state)), id_(id) {}
    void stop() override {
        if (state_->open) webAudioStop(id_, kStopFadeSeconds);
    }
    void setVolume(double level) override {
        if (state_->open) webAudioSetVolume(id_, std::clamp(level, 0.0, 1.0));
    }
    bool playing() const override { return state_->open && webAudioPlaying(id_) != 0; }

private:
    std::shared_ptr<const WebAudioState> state_;
    int id_;
};

class WebAudio final : public AudioDevice {
public:
    WebAudio() = default;
    ~WebAudio() override {
        state_->open = false;
        webAudioClose();
    }

    std::shared_ptr<AudioChannel> play(std::string_view cue, double startMs, int loops, double level) override {
        const std::string name(cue);
        const int id = webAudioPlay(name.c_str(), startMs / 1000, loops == kLoopForever ? -1 : std::max(loops, 1),
                                    std::clamp(level, 0.0, 1.0), kMaxEffects);
        if (id == 0) return nullptr;
        return std::make_shared<WebChannel>(state_, id);
    }
    void setMasterVolume(double level) override { webAudioSetMaster(std::clamp(level, 0.0, 1.0)); }
    void addEffect(std::string_view cue, std::vector<std::int16_t> pcm) override {
        webAudioAddEffect(std::string(cue).c_str(), pcm.data(), static_cast<int>(pcm.size()), kSampleRate);
    }
    void addMusic(std::string_view cue, const std::string& path) override {
        registerMusic(cue, path);
        loadMusic(cue);
    }
    void registerMusic(std::string_view cue, const std::string& path) override {
        webAudioRegisterMusic(std::string(cue).c_str(), compressedMusic(path).c_str());
    }
    void loadMusic(std::string_view cue) override { webAudioLoadMusic(std::string(cue).c_str()); }
    void releaseMusic(std::string_view cue) override { webAudioReleaseMusic(std::string(cue).c_str()); }

private:
    std::shared_ptr<WebAudioState> state_ = std::make_shared<WebAudioState>();
};

}  // namespace

std::unique_ptr<AudioDevice> createWebAudio(SoundSet sounds, std::string& error) {
    if (!webAudioOpen()) {
        error = "this browser has no Web Audio";
        return nullptr;
    }
    auto device = std::make_unique<WebAudio>();
    for (auto& [cue, pcm] : sounds.effects) device->addEffect(cue, std::move(pcm));
    for (const auto& [cue, path] : sounds.musicFiles) device->addMusic(cue, path);
    return device;
}

}  // namespace platform
