#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace game {

// One race frame of a ghost: what drawing the rider needs, quantised so that a stored run
// replays exactly what was recorded.
struct GhostFrame {
    static constexpr double kStripUnit = 1.0 / 256;  // strips
    static constexpr double kLateralUnit = 1.0 / 8;   // pixels at the nearest strip's scale
    static constexpr double kJumpUnit = 1.0 / 4;      // pixels at the nearest strip's scale

    std::int64_t strip = 0;    // position along the track, kStripUnit
    std::int32_t lateral = 0;  // offset from the road centre, positive to the right, kLateralUnit
    std::int32_t jump = 0;     // height above the road, negative upwards, kJumpUnit
    std::int8_t lean = 0;      // the lean counter, -6..6
    bool nitro = false;        // nitro burning

    // Quantises the rider's state: position in strips, offset and height in pixels.
    static GhostFrame of(double strips, double lateralPixels, double jumpPixels, int leanCounter, bool nitroOn);
    double strips() const { return static_cast<double>(strip) * kStripUnit; }
    double lateralPixels() const { return lateral * kLateralUnit; }
    double jumpPixels() const { return jump * kJumpUnit; }
    bool operator==(const GhostFrame&) const = default;
};

// A finished run on one track: a frame per race frame from the start to the finish line, so its
// length is the run's time in frames (30 a second).
struct GhostRun {
    static constexpr std::size_t kMaxFrames = 30 * 400;  // longer than any time limit
    int slot = 0;                    // track slot 1..15
    std::uint64_t codesHash = 0;     // trackCodesHash of the track it was ridden on
    std::vector<GhostFrame> frames;

    // The first frame at which the run had reached `strip` (strips), or nullopt if it never did.
    std::optional<std::size_t> frameReaching(double strip) const;
};

// A run's time as the panels show it: frames at 30 a second, in seconds to the hundredth ("83.47 s").
std::string runTimeText(std::size_t frames);

// A fingerprint of a track's codes: a ghost is only shown on the codes it was ridden on.
std::uint64_t trackCodesHash(std::span<const int> codes);

// The stored form, the same in the save store and in a shared file: "MCGHOST", a version byte,
// the slot, the codes' hash, the frame count, the frames delta-coded (zigzag varints: the
// position's second difference, the offset's and height's first differences, then one byte of
// lean and nitro) and an FNV-1a 64 checksum of every byte before it. A few bytes a frame.
std::vector<std::uint8_t> encodeGhost(const GhostRun& run);
// The run of a stored form, or nullopt with `problem` saying in a few words what is wrong with
// it (any byte string may come in: a damaged store, a file from anywhere).
std::optional<GhostRun> decodeGhost(std::span<const std::uint8_t> bytes, std::string& problem);

}  // namespace game
