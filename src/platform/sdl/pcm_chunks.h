#pragma once

#include <SDL_mixer.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace platform {

// One effect held in the mixer's format (44.1 kHz, 16-bit, stereo) and the mixer chunks that
// play it from a start offset. A chunk from an offset is a view into the one buffer that starts
// there, so a looping chunk repeats from that offset too. Chunks are made on first use and kept
// for the life of the sound, because a chunk must outlive every channel still playing it.
// Needs an open mixer.
class PcmChunks {
public:
    static constexpr int kSampleRate = 44100;
    static constexpr int kChannels = 2;

    explicit PcmChunks(const std::vector<std::int16_t>& mono);
    PcmChunks(const PcmChunks&) = delete;
    PcmChunks& operator=(const PcmChunks&) = delete;

    // The chunk that starts `startMs` into the sound (cut down to a whole sample frame); null
    // when that lies at or past the end, or the mixer refuses it.
    Mix_Chunk* from(double startMs);

    // Sample frames in the sound, and the first frame a chunk from `startMs` plays.
    std::size_t frames() const { return interleaved_.size() / kChannels; }
    static std::size_t startFrame(double startMs);
    const std::int16_t* frameData(std::size_t frame) const { return interleaved_.data() + frame * kChannels; }

private:
    struct FreeChunk {
        void operator()(Mix_Chunk* chunk) const { Mix_FreeChunk(chunk); }
    };
    std::vector<std::int16_t> interleaved_;  // left, right, left, right, ...
    std::map<std::size_t, std::unique_ptr<Mix_Chunk, FreeChunk>> chunks_;  // by start frame
};

}  // namespace platform
