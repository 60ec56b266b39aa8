// The game's sound bank: every cue the game plays is in it; every synthesized cue has its length,
// is heard, does not clip, and either starts and ends at silence (one-shots) or joins its end to
// its start without a click (loops); the music cues are Standard MIDI Files of the right length.

#include "shell/sound_bank.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using game::CueKind;
using game::SoundCue;

namespace {

// The build supplies the repository's path as a macro, so the tests find the sources and music
// from any working directory.
const fs::path kRepo = REPO_DIR;
const fs::path kSoundDir = kRepo / "assets" / "sound";

// Loudness as a share of full scale: a steady 3277 gives about 0.1. The sum is a double because a
// few squared samples would already overflow an int. Empty input gives 0 instead of dividing by
// zero.
double rms(const std::vector<std::int16_t>& pcm) {
    double sum = 0;
    for (const std::int16_t s : pcm) sum += static_cast<double>(s) * s;
    return pcm.empty() ? 0 : std::sqrt(sum / static_cast<double>(pcm.size())) / 32767;
}

// Works in int, so the lowest sample, -32768, counts as 32768 and does not overflow.
int peak(const std::vector<std::int16_t>& pcm) {
    int p = 0;
    for (const std::int16_t s : pcm) p = std::max(p, std::abs(static_cast<int>(s)));
    return p;
}

// The steepest move between neighbouring samples, used as the measure of what counts as a click in
// that same sound. Fewer than two samples give 0.
int largestStep(const std::vector<std::int16_t>& pcm) {
    int largest = 0;
    for (std::size_t i = 1; i < pcm.size(); ++i) largest = std::max(largest, std::abs(pcm[i] - pcm[i - 1]));
    return largest;
}

// The names the game's code plays: the literal cue names handed to the sound calls.
std::set<std::string> cueNamesInGameCode() {
    // Each pattern ends with the opening quote, so only literal names are found; a name passed in
    // a variable is not seen. In playEffect("CrashSound") the name runs from just after the
    // pattern to the next quote.
    const std::string calls[] = {"playEffect(\"", "playInterfaceCue(\"", "switchEngineLoop(\"", "audio_.play(\""};
    std::set<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(kRepo / "src")) {
        const std::string ext = entry.path().extension().string();
        if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
        std::ifstream in(entry.path());
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        for (const std::string& call : calls) {
            for (std::size_t at = text.find(call); at != std::string::npos; at = text.find(call, at + 1)) {
                const std::size_t begin = at + call.size();
                const std::size_t end = text.find('"', begin);
                if (end != std::string::npos) names.insert(text.substr(begin, end - begin));
            }
        }
    }
    return names;
}

// What a Standard MIDI File holds, as far as its playing time goes.
struct MidiSummary {
    // Stays at -1 until a header has been read, which is no valid format.
    int format = -1;
    int tracks = 0;
    int notes = 0;
    double seconds = 0;
};

// Reads a Standard MIDI File with one tempo (running status, meta and system-exclusive events
// allowed); nullopt when it is not one.
std::optional<MidiSummary> readMidi(const fs::path& path) {
    // A file that cannot be opened reads as no bytes and fails the header check below, so it ends
    // as nullopt too.
    std::ifstream in(path, std::ios::binary);
    const std::vector<unsigned char> d((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::size_t at = 0;
    // The two fixed-size readers below do not check the bounds themselves; call this first with
    // the bytes they will take.
    const auto have = [&](std::size_t n) { return at + n <= d.size(); };
    const auto u32 = [&] { const std::uint32_t v = (d[at] << 24) | (d[at + 1] << 16) | (d[at + 2] << 8) | d[at + 3]; at += 4; return v; };
    const auto u16 = [&] { const int v = (d[at] << 8) | d[at + 1]; at += 2; return v; };
    // Seven bits a byte, highest first, with the top bit set while more follow: 0x81 0x48 is 1 *
    // 128 + 72 = 200. Running out of data, or four bytes without an end, gives nullopt.
    const auto vlq = [&]() -> std::optional<std::uint32_t> {
        std::uint32_t v = 0;
        for (int i = 0; i < 4 && have(1); ++i) {
            const unsigned char b = d[at++];
            v = (v << 7) | (b & 0x7F);
            if (!(b & 0x80)) return v;
        }
        return std::nullopt;
    };
    // The 14 bytes are the tag (4), the length (4) and three 16-bit fields (6), so the reads up to
    // the division need no further check.
    if (!have(14) || std::string(d.begin(), d.begin() + 4) != "MThd") return std::nullopt;
    at = 4;
    if (u32() != 6) return std::nullopt;
    MidiSummary summary;
    summary.format = u16();
    const int trackCount = u16();
    const int division = u16();
    // With the top bit set the division counts ticks per video frame, not per quarter note, and
    // the sum at the end would not hold.
    if (division <= 0 || division & 0x8000) return std::nullopt;
    // The format's default of 120 quarter notes a minute, kept when no tempo event appears.
    double microsPerQuarter = 500000;
    std::uint32_t endTick = 0;
    for (int t = 0; t < trackCount; ++t) {
        if (!have(8) || std::string(d.begin() + static_cast<long>(at), d.begin() + static_cast<long>(at) + 4) != "MTrk") return std::nullopt;
        at += 4;
        const std::uint32_t trackLength = u32();
        // The chunk must fit in the file, but each event is checked only against the end of the
        // file, not of its own track.
        const std::size_t trackEnd = at + trackLength;
        if (trackEnd > d.size()) return std::nullopt;
        std::uint32_t tick = 0;
        unsigned char status = 0;
        bool ended = false;
        while (at < trackEnd && !ended) {
            const auto delta = vlq();
            if (!delta || !have(1)) return std::nullopt;
            // Event times are stored as gaps from the event before, so the position is their
            // running sum.
            tick += *delta;
            unsigned char b = d[at];
            if (b == 0xFF) {
                if (!have(2)) return std::nullopt;
                const unsigned char kind = d[at + 1];
                at += 2;
                const auto length = vlq();
                if (!length || !have(*length)) return std::nullopt;
                // The tempo is three bytes, highest first: 07 A1 20 is 500000 microseconds a
                // quarter. A later tempo simply replaces an earlier one for the whole piece, which
                // is why only one is supported.
                if (kind == 0x51 && *length == 3) microsPerQuarter = (d[at] << 16) | (d[at + 1] << 8) | d[at + 2];
                if (kind == 0x2F) ended = true;
                at += *length;
            } else if (b == 0xF0 || b == 0xF7) {
                ++at;
                const auto length = vlq();
                if (!length || !have(*length)) return std::nullopt;
                at += *length;
            } else {
                // A set top bit marks a new status byte, which is consumed. Otherwise the byte is
                // already data and the last status applies again, so the position must stay; with
                // no status yet there is nothing to apply.
                if (b & 0x80) {
                    status = b;
                    ++at;
                } else if (!status) {
                    return std::nullopt;
                }
                const int kind = status >> 4;
                // Program change and channel pressure carry one data byte, the other channel
                // messages two. A wrong size here would put every later event out of step.
                const std::size_t dataBytes = (kind == 0xC || kind == 0xD) ? 1 : 2;
                if (!have(dataBytes)) return std::nullopt;
                // A note-on with velocity 0 is a note-off, so it is not counted.
                if (kind == 0x9 && d[at + 1] > 0) ++summary.notes;
                at += dataBytes;
            }
        }
        // The end-of-track event is required: a track that merely runs out of bytes is rejected.
        if (!ended) return std::nullopt;
        // Tracks play together, so the longest one sets the length, not their sum.
        endTick = std::max(endTick, tick);
        at = trackEnd;
        ++summary.tracks;
    }
    // At 96 ticks a quarter and 500000 microseconds, 1920 ticks are 20 quarters, or 10 seconds.
    // The tempo is a double, so the product cannot overflow an integer.
    summary.seconds = endTick * microsPerQuarter / 1e6 / division;
    return summary;
}

}  // namespace

TEST(SoundBank, HoldsEveryCueTheGameCodePlays) {
    const std::set<std::string> used = cueNamesInGameCode();
    // If the sound calls were renamed the scan would find nothing and the loop below would pass
    // without checking a single name.
    ASSERT_GE(used.size(), 10u) << "the scan of the game's code found too few cue names to be working";
    for (const std::string& name : used) EXPECT_NE(game::findSoundCue(name), nullptr) << name;
}

TEST(SoundBank, HoldsTheFifteenCuesOfTheGame) {
    const char* const names[] = {"MenuMusic",     "RaceMusic",   "EngineStartSound", "EngineIdleSound", "EngineAccelSound",
                                 "EngineDecelSound", "CountdownBeep", "NitroSound",  "WhooshSound",      "LandingSound",
                                 "CrashSound",    "PickupSound", "ClickSound",       "ConfirmSound",    "DenySound"};
    // The equal count together with the lookups shuts out extra cues as well as missing ones.
    EXPECT_EQ(game::soundCues().size(), std::size(names));
    for (const char* name : names) EXPECT_NE(game::findSoundCue(name), nullptr) << name;
    const struct {
        const char* name;
        CueKind kind;
    } kinds[] = {{"MenuMusic", CueKind::Music},         {"RaceMusic", CueKind::Music},
                 {"EngineStartSound", CueKind::Loop},   {"EngineIdleSound", CueKind::Loop},
                 {"EngineAccelSound", CueKind::Loop},   {"EngineDecelSound", CueKind::Loop},
                 {"CrashSound", CueKind::OneShot},      {"CountdownBeep", CueKind::OneShot}};
    for (const auto& k : kinds) EXPECT_EQ(game::findSoundCue(k.name)->kind, k.kind) << k.name;
}

TEST(SoundBank, EverySynthesizedCueIsHeardAtItsLengthWithoutClipping) {
    for (const SoundCue& cue : game::soundCues()) {
        if (cue.kind == CueKind::Music) continue;
        SCOPED_TRACE(std::string(cue.name));
        const std::vector<std::int16_t> pcm = game::renderCue(cue.name);
        // Stops here on a wrong length, because the checks below read the first and last samples.
        // Half a second would be 22050 samples.
        ASSERT_EQ(pcm.size(), static_cast<std::size_t>(std::llround(cue.seconds * 44100)));
        EXPECT_GT(rms(pcm), 0.03) << "too quiet to hear over the engine";
        EXPECT_LT(peak(pcm), 32000) << "reaches full scale";
        EXPECT_GT(peak(pcm), 9800) << "far below the level of the others";
        if (cue.kind == CueKind::OneShot) {
            EXPECT_EQ(pcm.front(), 0) << "starts with a click";
            EXPECT_EQ(pcm.back(), 0) << "ends with a click";
        } else {
            // From the last sample back to the first, the jump may be no larger than one the wave
            // makes on its own.
            EXPECT_LE(std::abs(pcm.front() - pcm.back()), largestStep(pcm)) << "clicks where the loop joins";
            EXPECT_LE(std::abs(pcm.front()), largestStep(pcm)) << "clicks when it starts";
            // The wave's slope carries on across the join as it does elsewhere.
            const auto bend = [&](std::size_t i) {
                // The second difference, with indexes wrapping round the loop: 10, 20, 30 gives 0,
                // while 10, 20, 10 gives 20. A straight run scores nothing and a corner scores
                // high.
                const std::size_t n = pcm.size();
                return std::abs(pcm[i % n] - 2 * pcm[(i + n - 1) % n] + pcm[(i + n - 2) % n]);
            };
            // No sharper than anywhere within 25 ms either side of the join.
            const std::size_t near = 1100;
            // Only the bends at n and n + 1 take samples from both sides of the join, so those two
            // are left out of the yardstick and then held against it.
            int sharpest = 0;
            for (std::size_t i = pcm.size() - near; i < pcm.size() + near; ++i)
                if (i != pcm.size() && i != pcm.size() + 1) sharpest = std::max(sharpest, bend(i));
            EXPECT_LE(std::max(bend(pcm.size()), bend(pcm.size() + 1)), sharpest) << "the join bends the wave";
        }
    }
}

TEST(SoundBank, DecelerationLastsPastTheFinishOffsetAndEndsLowerThanItStarts) {
    // The finish starts the deceleration sound up to 3.6 s in: there must be sound there, and
    // quieter revs than at its start.
    const SoundCue* decel = game::findSoundCue("EngineDecelSound");
    ASSERT_NE(decel, nullptr);
    EXPECT_GE(decel->seconds, 4.0);
    const std::vector<std::int16_t> pcm = game::renderCue("EngineDecelSound");
    const auto window = [&](double from) {
        // A window is 4410 samples, a tenth of a second. The one from 3.6 s ends at sample 163170,
        // inside the 176400 of a four-second sound.
        const auto begin = pcm.begin() + static_cast<long>(from * 44100);
        return std::vector<std::int16_t>(begin, begin + 4410);
    };
    // Falling revs: the sound crosses zero far less often at 3.6 s than at the start.
    const auto crossings = [](const std::vector<std::int16_t>& w) {
        int n = 0;
        // Counts changes of sign, with zero taken as positive. The windows are equally long, so
        // fewer crossings mean a lower pitch.
        for (std::size_t i = 1; i < w.size(); ++i) n += (w[i - 1] < 0) != (w[i] < 0);
        return n;
    };
    EXPECT_GT(rms(window(3.6)), 0.02);
    EXPECT_LT(crossings(window(3.6)), crossings(window(0.1)));
}

// Music has no samples to render as it comes from a file, so it gives the same empty result as a
// name the bank does not know.
TEST(SoundBank, UnknownNamesAndMusicRenderNothing) {
    EXPECT_EQ(game::findSoundCue("NoSuchSound"), nullptr);
    EXPECT_TRUE(game::renderCue("NoSuchSound").empty());
    EXPECT_TRUE(game::renderCue("RaceMusic").empty());
    EXPECT_TRUE(game::renderCue("").empty());
}

// Each cue must land in exactly one of the two maps, chosen by its kind: music as a path under the
// sound folder, anything else as samples.
TEST(SoundBank, GivesTheDeviceEveryEffectAndEveryMusicFile) {
    const platform::SoundSet set = game::buildSoundBank(kSoundDir.string());
    for (const SoundCue& cue : game::soundCues()) {
        SCOPED_TRACE(std::string(cue.name));
        if (cue.kind == CueKind::Music) {
            ASSERT_EQ(set.musicFiles.count(cue.name), 1u);
            EXPECT_EQ(set.musicFiles.find(cue.name)->second, (kSoundDir / cue.file).string());
            EXPECT_EQ(set.effects.count(cue.name), 0u);
        } else {
            ASSERT_EQ(set.effects.count(cue.name), 1u);
            EXPECT_FALSE(set.effects.find(cue.name)->second.empty());
            EXPECT_EQ(set.musicFiles.count(cue.name), 0u);
        }
    }
}

// The track and note minimums keep out a file that is well formed but nearly empty, which the
// length alone could let through with one late event.
TEST(SoundBank, MusicIsStandardMidiOfLoopLength) {
    const struct {
        const char* cue;
        double minSeconds, maxSeconds;
    } cases[] = {{"RaceMusic", 60, 90}, {"MenuMusic", 45, 120}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cue);
        const SoundCue* cue = game::findSoundCue(c.cue);
        ASSERT_NE(cue, nullptr);
        const auto midi = readMidi(kSoundDir / cue->file);
        ASSERT_TRUE(midi) << "not a Standard MIDI File: " << (kSoundDir / cue->file).string();
        EXPECT_EQ(midi->format, 1);
        EXPECT_GE(midi->tracks, 4);
        EXPECT_GT(midi->notes, 500);
        EXPECT_GE(midi->seconds, c.minSeconds);
        EXPECT_LE(midi->seconds, c.maxSeconds);
    }
}

// The package's sound jobs: a run that opens with the menus loads their music first; a run
// straight into a race loads no music with the package (each loaded MIDI music holds a
// synthesizer and soundfont): the race loads its own at setup and the way back the menus'.
TEST(SoundBank, ThePackageLoadsTheMenusMusicOnlyForARunThatOpensWithThem) {
    // Taken from the bank itself, so a new effect is expected here without changing the test. Both
    // lists are sorted because the order of the effects among themselves does not matter.
    std::vector<std::string> effects;
    for (const SoundCue& cue : game::soundCues())
        if (cue.kind != CueKind::Music) effects.emplace_back(cue.name);
    std::sort(effects.begin(), effects.end());
    for (const game::FirstScreen first : {game::FirstScreen::Menus, game::FirstScreen::Race}) {
        SCOPED_TRACE(first == game::FirstScreen::Menus ? "menus" : "race");
        platform::PackageLoader loader;
        platform::SilentAudio audio;
        game::queueSoundLoading(loader, audio, kSoundDir.string(), first);
        EXPECT_TRUE(audio.soundsAdded().empty()) << "nothing is made before its job runs";
        // Runs every queued job; only from here on does the device hold any sound.
        loader.finishAll();
        std::vector<std::string> added = audio.soundsAdded();
        if (first == game::FirstScreen::Menus) {
            ASSERT_FALSE(added.empty());
            EXPECT_EQ(added.front(), game::kMenuMusic) << "the main menu starts it";
            EXPECT_EQ(audio.loadedMusic(), std::vector<std::string>{std::string(game::kMenuMusic)});
            // With the menu music removed, both runs must have added exactly the effects. In the
            // run into a race nothing is removed, so any music added there would break the
            // comparison.
            added.erase(added.begin());
        } else {
            EXPECT_TRUE(audio.loadedMusic().empty());
        }
        std::sort(added.begin(), added.end());
        EXPECT_EQ(added, effects);
    }
}
