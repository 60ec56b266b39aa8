// The ghost's stored form: quantised frames, delta-coded into zigzag varints, framed by a
// version and the track's fingerprint and closed by a checksum. Decoding trusts nothing.

#include "race/ghost_run.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string_view>

namespace game {

namespace {

constexpr std::string_view kMagic = "MCGHOST";
// decodeGhost accepts this number alone, so a change of layout needs a new one.
constexpr std::uint8_t kVersion = 1;
constexpr std::size_t kChecksumBytes = 8;

// Passing an earlier result as `h` continues that hash, as if the two byte runs had been one.
std::uint64_t fnv1a(std::span<const std::uint8_t> bytes, std::uint64_t h = 0xcbf29ce484222325ULL) {
    for (std::uint8_t c : bytes) {
        h ^= c;
        h *= 0x100000001b3ULL;
    }
    return h;
}

// Counts whole units: 10.5 strips at 1/256 give 2688. The clamp to half the type's range keeps the
// cast defined for huge values, and NaN or infinity becomes 0.
template <class Int>
Int quantise(double value, double unit) {
    const double q = std::round(value / unit);
    constexpr double lo = static_cast<double>(std::numeric_limits<Int>::min() / 2);
    constexpr double hi = static_cast<double>(std::numeric_limits<Int>::max() / 2);
    return static_cast<Int>(std::isfinite(q) ? std::clamp(q, lo, hi) : 0.0);
}

// Seven bits go into each byte, lowest first, with the top bit set while more follow: 300 becomes
// 0xAC 0x02, and 0 still takes one byte.
void putVarint(std::vector<std::uint8_t>& out, std::uint64_t v) {
    while (v >= 0x80) {
        out.push_back(static_cast<std::uint8_t>(v | 0x80));
        v >>= 7;
    }
    out.push_back(static_cast<std::uint8_t>(v));
}

// Folds the sign into the lowest bit so that small negatives stay short: 0, -1, 1, -2 become 0, 1,
// 2, 3. The left shift is done unsigned because a signed one could overflow.
void putSigned(std::vector<std::uint8_t>& out, std::int64_t v) {
    putVarint(out, (static_cast<std::uint64_t>(v) << 1) ^ static_cast<std::uint64_t>(v >> 63));
}

// Reads from a byte span, remembering the first problem; every read after one gives 0.
class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
    std::uint64_t varint() {
        std::uint64_t v = 0;
        // Shifts 0 to 63 allow ten bytes, enough for 64 bits. A tenth byte that still asks for
        // more leaves the loop and fails.
        for (int shift = 0; shift < 64; shift += 7) {
            if (!ok()) return 0;
            if (at_ == bytes_.size()) return fail("it ends too soon");
            const std::uint8_t b = bytes_[at_++];
            v |= static_cast<std::uint64_t>(b & 0x7f) << shift;
            if ((b & 0x80) == 0) return v;
        }
        return fail("a number is too long");
    }
    std::int64_t signedVarint() {
        const std::uint64_t z = varint();
        // Undoes putSigned: 3 gives 1 ^ -1, which is -2.
        return static_cast<std::int64_t>(z >> 1) ^ -static_cast<std::int64_t>(z & 1);
    }
    std::uint8_t byte() {
        if (!ok()) return 0;
        if (at_ == bytes_.size()) return static_cast<std::uint8_t>(fail("it ends too soon"));
        return bytes_[at_++];
    }
    // Low byte first, matching putFixed64. Bytes past the end count as 0, so a short read shows
    // only through ok().
    std::uint64_t fixed64() {
        std::uint64_t v = 0;
        for (int i = 0; i < 8; ++i) v |= static_cast<std::uint64_t>(byte()) << (8 * i);
        return v;
    }
    std::uint64_t fail(const char* why) {
        // The first reason is kept because later failures merely follow from it.
        if (problem_.empty()) problem_ = why;
        return 0;
    }
    bool ok() const { return problem_.empty(); }
    bool atEnd() const { return at_ == bytes_.size(); }
    const std::string& problem() const { return problem_; }

private:
    std::span<const std::uint8_t> bytes_;
    std::size_t at_ = 0;
    std::string problem_;
};

void putFixed64(std::vector<std::uint8_t>& out, std::uint64_t v) {
    for (int i = 0; i < 8; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

}  // namespace

GhostFrame GhostFrame::of(double strips, double lateralPixels, double jumpPixels, int leanCounter, bool nitroOn) {
    GhostFrame f;
    f.strip = quantise<std::int64_t>(strips, kStripUnit);
    f.lateral = quantise<std::int32_t>(lateralPixels, kLateralUnit);
    f.jump = quantise<std::int32_t>(jumpPixels, kJumpUnit);
    // The clamp keeps lean + 6 within 0 to 12, which encodeGhost packs into four bits.
    f.lean = static_cast<std::int8_t>(std::clamp(leanCounter, -6, 6));
    f.nitro = nitroOn;
    return f;
}

std::optional<std::size_t> GhostRun::frameReaching(double strip) const {
    // Searched in riding order from the front, since positions need not rise: a step between
    // frames may be negative.
    const auto it = std::find_if(frames.begin(), frames.end(), [&](const GhostFrame& f) { return f.strips() >= strip; });
    if (it == frames.end()) return std::nullopt;
    return static_cast<std::size_t>(it - frames.begin());
}

std::string runTimeText(std::size_t frames) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f s", static_cast<double>(frames) / 30);
    return text;
}

std::uint64_t trackCodesHash(std::span<const int> codes) {
    std::uint64_t h = 0xcbf29ce484222325ULL;
    for (int code : codes) {
        const auto v = static_cast<std::uint32_t>(code);
        // Splitting each code by shifts fixes the byte order, so the hash is the same on every
        // machine. An empty track gives the starting value.
        const std::uint8_t bytes[] = {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8),
                                      static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 24)};
        h = fnv1a(bytes, h);
    }
    return h;
}

std::vector<std::uint8_t> encodeGhost(const GhostRun& run) {
    std::vector<std::uint8_t> out(kMagic.begin(), kMagic.end());
    out.push_back(kVersion);
    out.push_back(static_cast<std::uint8_t>(run.slot));
    putFixed64(out, run.codesHash);
    putVarint(out, run.frames.size());
    // Differences start from an all-zero frame and a zero step, so the first frame needs no
    // special form. Strips 100, 110, 121 have steps 100, 10, 11 and are written as 100, -90, 1; a
    // steady speed costs one byte a frame.
    GhostFrame last;
    std::int64_t lastStep = 0;
    for (const GhostFrame& f : run.frames) {
        const std::int64_t step = f.strip - last.strip;
        putSigned(out, step - lastStep);
        putSigned(out, static_cast<std::int64_t>(f.lateral) - last.lateral);
        putSigned(out, static_cast<std::int64_t>(f.jump) - last.jump);
        // Lean takes the low four bits and nitro the fifth: lean -2 with nitro is 0x14.
        out.push_back(static_cast<std::uint8_t>((f.lean + 6) | (f.nitro ? 0x10 : 0)));
        lastStep = step;
        last = f;
    }
    // The hash is taken before its own bytes are appended, so it covers just what precedes it.
    putFixed64(out, fnv1a(out));
    return out;
}

// Checks run from the outside in: size and magic, version, checksum, header, then frames.
// `problem` is written only on refusal, so a caller that tests it must pass it in empty.
std::optional<GhostRun> decodeGhost(std::span<const std::uint8_t> bytes, std::string& problem) {
    const auto refuse = [&](std::string why) -> std::optional<GhostRun> {
        problem = std::move(why);
        return std::nullopt;
    };
    // The least is 26 bytes, an empty run: 7 of magic, 2 for version and slot, 8 of hash, 1 of
    // count and 8 of checksum. The indexing and the split below rely on this.
    if (bytes.size() < kMagic.size() + 2 + 8 + 1 + kChecksumBytes ||
        !std::equal(kMagic.begin(), kMagic.end(), bytes.begin()))
        return refuse("it is not a ghost");
    if (bytes[kMagic.size()] != kVersion)
        return refuse("it is of version " + std::to_string(bytes[kMagic.size()]) + ", not " + std::to_string(kVersion));
    const auto body = bytes.first(bytes.size() - kChecksumBytes);
    Reader tail(bytes.last(kChecksumBytes));
    if (tail.fixed64() != fnv1a(body)) return refuse("its checksum does not match");

    Reader in(body.subspan(kMagic.size() + 1));
    GhostRun run;
    run.slot = in.byte();
    if (run.slot < 1 || run.slot > 15) return refuse("it names no track");
    run.codesHash = in.fixed64();
    const std::uint64_t count = in.varint();
    // Every frame takes four bytes at least: a longer count than the bytes allow is a lie.
    if (!in.ok() || count > GhostRun::kMaxFrames || count * 4 > body.size()) return refuse("its frame count is impossible");
    // The count is bounded by now, so a damaged one cannot ask for a huge allocation.
    run.frames.reserve(count);
    // Both start at zero and carry over from frame to frame, mirroring `last` and `lastStep` in
    // encodeGhost.
    GhostFrame f;
    std::int64_t step = 0;
    // Hostile input cannot overflow the sums: each difference is bounded before it is added.
    constexpr std::int64_t kStepLimit = std::int64_t{1} << 40;
    // Two values within this limit differ by at most twice it, hence the doubled bound on changes.
    // Accepted sums fit back into 32 bits.
    constexpr std::int64_t kValueLimit = std::numeric_limits<std::int32_t>::max() / 2;
    const auto within = [](std::int64_t v, std::int64_t limit) { return v >= -limit && v <= limit; };
    for (std::uint64_t i = 0; i < count && in.ok(); ++i) {
        const std::int64_t stepChange = in.signedVarint();
        const std::int64_t lateralChange = in.signedVarint();
        const std::int64_t jumpChange = in.signedVarint();
        const std::uint8_t pose = in.byte();
        if (!in.ok()) break;
        // The terms short-circuit in order, so each change is bounded before a sum uses it, and
        // nothing in `f` or `step` moves until the whole frame passes.
        const bool sane = within(stepChange, kStepLimit) && within(step + stepChange, kStepLimit) &&
                          within(lateralChange, 2 * kValueLimit) && within(f.lateral + lateralChange, kValueLimit) &&
                          within(jumpChange, 2 * kValueLimit) && within(f.jump + jumpChange, kValueLimit) &&
                          within(f.strip + step + stepChange, std::int64_t{1} << 50) && (pose & 0x0f) <= 12 &&
                          (pose & 0xe0) == 0;
        if (!sane) return refuse("frame " + std::to_string(i) + " is out of range");
        // Two running sums undo the second difference: 100, -90, 1 give steps 100, 10, 11 and
        // strips 100, 110, 121.
        step += stepChange;
        f.strip += step;
        f.lateral = static_cast<std::int32_t>(f.lateral + lateralChange);
        f.jump = static_cast<std::int32_t>(f.jump + jumpChange);
        f.lean = static_cast<std::int8_t>((pose & 0x0f) - 6);
        f.nitro = (pose & 0x10) != 0;
        run.frames.push_back(f);
    }
    // A read that failed inside the loop only ended it; the partial run is refused here with the
    // reader's reason.
    if (!in.ok()) return refuse(in.problem());
    if (!in.atEnd()) return refuse("it has bytes after its last frame");
    return run;
}

}  // namespace game
