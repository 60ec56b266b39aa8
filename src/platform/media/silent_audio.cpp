#include "platform/media/audio.h"

#include <algorithm>

namespace platform {

class SilentAudio::Channel : public AudioChannel {
public:
    explicit Channel(double level) : level_(level) {}
    void stop() override { playing_ = false; }
    void setVolume(double level) override { level_ = level; }
    bool playing() const override { return playing_; }
    double level() const { return level_; }

private:
    double level_;
    bool playing_ = true;
};

std::shared_ptr<AudioChannel> SilentAudio::play(std::string_view cue, double startMs, int loops, double level) {
    auto channel = std::make_shared<Channel>(level);
    std::erase_if(channels_, [](const std::weak_ptr<Channel>& c) { return c.expired(); });
    channels_.push_back(channel);
    played_.push_back({std::string(cue), startMs, loops, level, static_cast<int>(played_.size()) + 1});
    return channel;
}

void SilentAudio::addMusic(std::string_view cue, const std::string&) {
    soundsAdded_.emplace_back(cue);
    loadMusic(cue);
}

void SilentAudio::loadMusic(std::string_view cue) {
    if (std::find(loadedMusic_.begin(), loadedMusic_.end(), cue) != loadedMusic_.end()) return;
    loadedMusic_.emplace_back(cue);
    musicLog_.push_back("load " + std::string(cue));
}

void SilentAudio::releaseMusic(std::string_view cue) {
    const auto found = std::find(loadedMusic_.begin(), loadedMusic_.end(), cue);
    if (found == loadedMusic_.end()) return;
    loadedMusic_.erase(found);
    musicLog_.push_back("release " + std::string(cue));
}

double SilentAudio::levelOf(const AudioChannel& channel) {
    const auto* own = dynamic_cast<const Channel*>(&channel);
    return own ? own->level() : -1;
}

int SilentAudio::playingChannels() const {
    return static_cast<int>(std::count_if(channels_.begin(), channels_.end(), [](const std::weak_ptr<Channel>& c) {
        const auto ch = c.lock();
        return ch && ch->playing();
    }));
}

}  // namespace platform
