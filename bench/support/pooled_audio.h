#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/media/audio.h"

namespace bench {

// An audio device that plays nothing and hands a channel handle out again once nobody else holds
// it, as the mixer device does, so that a steady frame's sound switches allocate nothing. It
// counts what it is asked to play.
class PooledAudio final : public platform::AudioDevice {
public:
    // As many handles as the mixer has channels, made up front like the mixer device's.
    PooledAudio() {
        for (int i = 0; i < 16; ++i) handles_.push_back(std::make_shared<Channel>());
    }

    std::shared_ptr<platform::AudioChannel> play(std::string_view cue, double, int, double) override {
        ++plays;
        if (cue.starts_with("Engine")) ++engineSwitches;
        for (const auto& handle : handles_)
            if (handle.use_count() == 1) return handle;
        handles_.push_back(std::make_shared<Channel>());
        return handles_.back();
    }
    void setMasterVolume(double) override {}
    void addEffect(std::string_view, std::vector<std::int16_t>) override {}
    void addMusic(std::string_view, const std::string&) override {}
    void registerMusic(std::string_view, const std::string&) override {}
    void loadMusic(std::string_view) override {}
    void releaseMusic(std::string_view) override {}

    long plays = 0;
    long engineSwitches = 0;

private:
    struct Channel final : platform::AudioChannel {
        void stop() override {}
        void setVolume(double) override {}
        bool playing() const override { return true; }
    };
    std::vector<std::shared_ptr<Channel>> handles_;
};

}  // namespace bench
