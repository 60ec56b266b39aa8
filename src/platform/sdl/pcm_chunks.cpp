/*
 * Doubles mono samples into stereo once, then turns each start time into a frame number, which
 * both rejects starts past the end and keys the stored chunks, so times within one frame share a
 * chunk.
 */
#include "platform/sdl/pcm_chunks.h"

#include <cmath>
#include <limits>

namespace platform {

PcmChunks::PcmChunks(const std::vector<std::int16_t>& mono) : interleaved_(mono.size() * kChannels) {
    for (std::size_t i = 0; i < mono.size(); ++i) {
        interleaved_[i * kChannels] = mono[i];
        interleaved_[i * kChannels + 1] = mono[i];
    }
}

std::size_t PcmChunks::startFrame(double startMs) {
    if (!(startMs > 0)) return 0;  // also NaN
    // Rounds down: 25 ms gives 1102.5, so playback starts at frame 1102.
    const double frame = std::floor(startMs * kSampleRate / 1000);
    if (frame >= 1e15) return std::numeric_limits<std::size_t>::max();  // far past any sound's end
    return static_cast<std::size_t>(frame);
}

Mix_Chunk* PcmChunks::from(double startMs) {
    const std::size_t start = startFrame(startMs);
    if (start >= frames()) return nullptr;
    if (const auto found = chunks_.find(start); found != chunks_.end()) return found->second.get();

    const std::size_t bytes = (frames() - start) * kChannels * sizeof(std::int16_t);
    // A chunk's length is a 32-bit byte count; a longer sound would wrap in the cast below and
    // play cut short.
    if (bytes > std::numeric_limits<Uint32>::max()) return nullptr;
    // The mixer only reads the samples; its interface takes them as writable bytes.
    auto* data = reinterpret_cast<Uint8*>(interleaved_.data() + start * kChannels);
    Mix_Chunk* chunk = Mix_QuickLoad_RAW(data, static_cast<Uint32>(bytes));
    if (!chunk) return nullptr;
    chunks_.emplace(start, chunk);
    return chunk;
}

}  // namespace platform
