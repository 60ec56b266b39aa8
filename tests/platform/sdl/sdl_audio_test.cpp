// The SDL2_mixer device, run on SDL's dummy audio driver (no sound card needed): cues by name,
// start offsets as sub-chunks of the one buffer, loop counts, channel and master volumes, the
// music stream seen as a channel, and channels that outlive what they played.

#include "platform/sdl/sdl_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <thread>

#include <unistd.h>

#include "platform/sdl/pcm_chunks.h"
#include "support/allocation_counter.h"

namespace fs = std::filesystem;
using platform::AudioDevice;

namespace {

const fs::path kSoundDir = fs::path(__FILE__).parent_path().parent_path().parent_path().parent_path() / "assets" / "sound";

std::vector<std::int16_t> tone(double seconds) {
    std::vector<std::int16_t> pcm(static_cast<std::size_t>(seconds * 44100));
    for (std::size_t i = 0; i < pcm.size(); ++i) pcm[i] = static_cast<std::int16_t>(8000 * std::sin(i * 0.05));
    return pcm;
}

// Waits up to `limit` for the channel to stop playing; true when it did.
bool endsWithin(const platform::AudioChannel& channel, std::chrono::milliseconds limit) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (channel.playing()) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// The volume (0..128) of the one mixer channel that is playing, -1 when not exactly one is.
int volumeOfThePlayingChannel() {
    int found = -1;
    for (int i = 0; i < Mix_AllocateChannels(-1); ++i) {
        if (!Mix_Playing(i)) continue;
        if (found >= 0) return -1;
        found = Mix_Volume(i, -1);
    }
    return found;
}

class SdlAudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        platform::SoundSet sounds;
        sounds.effects["Short"] = tone(0.03);
        sounds.effects["Long"] = tone(2.0);
        sounds.musicFiles["RaceMusic"] = (kSoundDir / "RaceMusic.mid").string();
        sounds.musicFiles["MenuMusic"] = (kSoundDir / "MenuMusic.mid").string();
        std::string error;
        device_ = platform::createSdlAudio(std::move(sounds), error);
        if (!device_) GTEST_SKIP() << "SDL's dummy audio driver did not open: " << error;
    }

    std::unique_ptr<AudioDevice> device_;
};

}  // namespace

TEST_F(SdlAudioTest, UnknownCuesAndOffsetsPastTheEndGiveNoChannel) {
    EXPECT_EQ(device_->play("NoSuchSound", 0, 1, 1), nullptr);
    EXPECT_EQ(device_->play("", 0, AudioDevice::kLoopForever, 1), nullptr);
    EXPECT_EQ(device_->play("Long", 2000, 1, 1), nullptr);
    EXPECT_EQ(device_->play("Long", 1e12, 1, 1), nullptr);
    EXPECT_NE(device_->play("Long", 1999, 1, 1), nullptr);
}

TEST_F(SdlAudioTest, AOneShotEndsByItselfAndALoopDoesNot) {
    const auto once = device_->play("Short", 0, 1, 1);
    const auto looping = device_->play("Short", 0, AudioDevice::kLoopForever, 1);
    ASSERT_NE(once, nullptr);
    ASSERT_NE(looping, nullptr);
    EXPECT_TRUE(looping->playing());
    EXPECT_TRUE(endsWithin(*once, std::chrono::milliseconds(3000)));
    EXPECT_TRUE(looping->playing());
    looping->stop();
    EXPECT_FALSE(looping->playing());
    looping->stop();  // twice is harmless
    looping->setVolume(0.5);
}

TEST_F(SdlAudioTest, AStoppedChannelNoLongerControlsTheMixerChannelItHad) {
    const auto first = device_->play("Long", 0, AudioDevice::kLoopForever, 1);
    ASSERT_NE(first, nullptr);
    first->stop();
    // Let the stop's fade finish so the mixer may hand the channel on.
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    const auto second = device_->play("Long", 0, AudioDevice::kLoopForever, 0.5);
    ASSERT_NE(second, nullptr);
    first->setVolume(1);
    first->stop();
    EXPECT_TRUE(second->playing());
    EXPECT_EQ(volumeOfThePlayingChannel(), 64);
}

// The engine loop switches many times a race: once the handles a switch needs exist, starting
// and dropping sounds allocates nothing, and a handle the game still holds never reaches a later
// sound.
TEST_F(SdlAudioTest, SwitchingALoopReusesHandlesOnlyOnceTheGameLetGo) {
    std::shared_ptr<platform::AudioChannel> engine;
    // A stopped sound fades out for a few milliseconds before its mixer channel is free; the game
    // switches at most once a frame.
    const auto switchTo = [&](double level) {
        if (engine) engine->stop();
        engine = device_->play("Long", 0, AudioDevice::kLoopForever, level);
        std::this_thread::sleep_for(std::chrono::milliseconds(15));
    };
    for (int i = 0; i < 4; ++i) switchTo(0.5);  // warm: the handles and the chunk exist
    const std::size_t before = bench::allocationCount();
    int started = 0;
    for (int i = 0; i < 30; ++i) {
        switchTo(0.5);
        started += engine != nullptr;
    }
    EXPECT_EQ(bench::allocationCount() - before, 0u);
    EXPECT_EQ(started, 30);

    const auto held = device_->play("Long", 0, AudioDevice::kLoopForever, 0.25);
    ASSERT_NE(held, nullptr);
    for (int i = 0; i < 10; ++i) {
        switchTo(0.5);
        ASSERT_NE(engine, nullptr);
        ASSERT_NE(engine, held);
    }
    engine->stop();
    EXPECT_TRUE(held->playing());
}

TEST_F(SdlAudioTest, EffectsStartAtTheirLevelAndFollowSetVolume) {
    const auto channel = device_->play("Long", 0, AudioDevice::kLoopForever, 0.25);
    ASSERT_NE(channel, nullptr);
    EXPECT_EQ(volumeOfThePlayingChannel(), 32);
    channel->setVolume(1);
    EXPECT_EQ(volumeOfThePlayingChannel(), 128);
    channel->setVolume(7);  // out of range: full
    EXPECT_EQ(volumeOfThePlayingChannel(), 128);
}

TEST_F(SdlAudioTest, MasterVolumeScalesEffectsAndMusicTogether) {
    const auto music = device_->play("MenuMusic", 1, AudioDevice::kLoopForever, 0.5);
    if (!music) GTEST_SKIP() << "MIDI music is not available here";
    EXPECT_EQ(Mix_VolumeMusic(-1), 64);
    device_->setMasterVolume(0);
    EXPECT_EQ(Mix_MasterVolume(-1), 0);
    EXPECT_EQ(Mix_VolumeMusic(-1), 0);
    EXPECT_TRUE(music->playing()) << "muting must not stop the music";
    device_->setMasterVolume(1);
    EXPECT_EQ(Mix_MasterVolume(-1), 128);
    EXPECT_EQ(Mix_VolumeMusic(-1), 64);
    music->setVolume(0.25);
    EXPECT_EQ(Mix_VolumeMusic(-1), 32);
}

TEST_F(SdlAudioTest, MusicIsOneStreamThatTheLatestPieceHolds) {
    const auto menu = device_->play("MenuMusic", 1, AudioDevice::kLoopForever, 1);
    if (!menu) GTEST_SKIP() << "MIDI music is not available here";
    EXPECT_TRUE(menu->playing());
    const auto race = device_->play("RaceMusic", 1, AudioDevice::kLoopForever, 1);
    ASSERT_NE(race, nullptr);
    EXPECT_FALSE(menu->playing());
    menu->stop();  // the race music goes on
    EXPECT_TRUE(race->playing());
    race->stop();
    EXPECT_FALSE(race->playing());
    EXPECT_FALSE(Mix_PlayingMusic());
}

// Music files are registered at open and load when first played; a released music stops, its
// channel lets go of the stream, and playing it again loads it again.
TEST_F(SdlAudioTest, AReleasedMusicStopsAndLoadsAgainWhenPlayed) {
    device_->loadMusic("MenuMusic");
    const auto menu = device_->play("MenuMusic", 1, AudioDevice::kLoopForever, 1);
    if (!menu) GTEST_SKIP() << "MIDI music is not available here";
    EXPECT_TRUE(menu->playing());
    device_->releaseMusic("RaceMusic");  // not loaded: nothing changes
    EXPECT_TRUE(menu->playing());
    device_->releaseMusic("MenuMusic");
    EXPECT_FALSE(menu->playing());
    EXPECT_FALSE(Mix_PlayingMusic());
    menu->stop();  // harmless
    device_->releaseMusic("MenuMusic");
    device_->loadMusic("NoSuchMusic");
    const auto again = device_->play("MenuMusic", 1, AudioDevice::kLoopForever, 1);
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->playing());
    again->stop();
}

TEST_F(SdlAudioTest, ChannelsOutlivingTheDeviceDoNothing) {
    const auto effect = device_->play("Long", 0, AudioDevice::kLoopForever, 1);
    const auto music = device_->play("RaceMusic", 1, AudioDevice::kLoopForever, 1);
    ASSERT_NE(effect, nullptr);
    device_.reset();
    EXPECT_FALSE(effect->playing());
    effect->setVolume(0.5);
    effect->stop();
    if (music) {
        EXPECT_FALSE(music->playing());
        music->stop();
    }
}

TEST(SdlAudioMissingMusic, AMissingMusicFileLeavesItsCueSilentNotTheDevice) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    platform::SoundSet sounds;
    sounds.effects["Long"] = tone(1);
    sounds.musicFiles["RaceMusic"] = "/nonexistent/RaceMusic.mid";
    std::string error;
    auto device = platform::createSdlAudio(std::move(sounds), error);
    if (!device) GTEST_SKIP() << "SDL's dummy audio driver did not open: " << error;
    EXPECT_EQ(device->play("RaceMusic", 1, AudioDevice::kLoopForever, 1), nullptr);
    EXPECT_NE(device->play("Long", 0, 1, 1), nullptr);
}

TEST(SdlAudioNoDevice, ADriverThatCannotOpenGivesNullAndAReason) {
    ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    std::string error;
    const auto device = platform::createSdlAudio({}, error);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    EXPECT_EQ(device, nullptr);
    EXPECT_FALSE(error.empty());
}

TEST_F(SdlAudioTest, AStartOffsetIsAChunkOfTheSameBufferFromThere) {
    // A mixer is open (the fixture's), so chunks can be made.
    std::vector<std::int16_t> mono(44100);
    for (std::size_t i = 0; i < mono.size(); ++i) mono[i] = static_cast<std::int16_t>(i % 30000);
    platform::PcmChunks chunks(mono);
    ASSERT_EQ(chunks.frames(), 44100u);

    const struct {
        double startMs;
        std::size_t frame;
    } cases[] = {{0, 0}, {1, 44}, {3600.0 / 4, 39690}, {999.99, 44099}, {-5, 0},
                 {std::numeric_limits<double>::quiet_NaN(), 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.startMs);
        EXPECT_EQ(platform::PcmChunks::startFrame(c.startMs), c.frame);
        const Mix_Chunk* chunk = chunks.from(c.startMs);
        ASSERT_NE(chunk, nullptr);
        EXPECT_EQ(reinterpret_cast<const std::int16_t*>(chunk->abuf), chunks.frameData(c.frame));
        EXPECT_EQ(chunk->alen, (44100 - c.frame) * 4);
        // Both stereo sides carry the mono sample.
        const auto* samples = reinterpret_cast<const std::int16_t*>(chunk->abuf);
        EXPECT_EQ(samples[0], mono[c.frame]);
        EXPECT_EQ(samples[1], mono[c.frame]);
        EXPECT_EQ(chunks.from(c.startMs), chunk) << "the same offset makes a second chunk";
    }
    EXPECT_EQ(chunks.from(1000), nullptr);
    EXPECT_EQ(chunks.from(5000), nullptr);
}

TEST(SdlAudioMusicRendering, AMidiPiecesRenderingIsTheOggFileBesideIt) {
    const struct {
        std::string path, rendering;
    } cases[] = {
        {"/data/sound/RaceMusic.mid", "/data/sound/RaceMusic.ogg"},
        {"sound/Menu.Music.mid", "sound/Menu.Music.ogg"},
        {"/data/sound/RaceMusic.ogg", ""},  // no MIDI piece
        {"/data/sound/RaceMusic", ""},
        {"/data/sound.mid/", ""},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(platform::musicRenderingOf(c.path), c.rendering) << c.path;
}

// The build renders each MIDI piece beside it; the device streams that rendering, and plays the
// piece live through the soundfont when the rendering is missing or damaged.
TEST(SdlAudioMusicRendering, TheRenderingBesideAPieceIsPlayedInsteadOfTheLiveSynthesizer) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    const fs::path fixtures = fs::path(__FILE__).parent_path().parent_path().parent_path() / "fixtures" / "sound";
    const fs::path dir = fs::temp_directory_path() / ("sdl_audio_rendering_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const struct {
        const char* name;
        const char* rendering;  // what is beside the piece: "" none, "ok" a good one, "bad" garbage
        Mix_MusicType plays;
    } cases[] = {{"rendered", "ok", MUS_OGG}, {"live", "", MUS_MID}, {"damaged", "bad", MUS_MID}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path piece = dir / (std::string(c.name) + ".mid");
        fs::copy_file(kSoundDir / "RaceMusic.mid", piece);
        const fs::path rendering = platform::musicRenderingOf(piece.string());
        if (std::string(c.rendering) == "ok") fs::copy_file(fixtures / "Tone.ogg", rendering);
        if (std::string(c.rendering) == "bad") std::ofstream(rendering) << "not an Ogg stream";
        platform::SoundSet sounds;
        sounds.musicFiles["Piece"] = piece.string();
        std::string error;
        auto device = platform::createSdlAudio(std::move(sounds), error);
        if (!device) GTEST_SKIP() << "SDL's dummy audio driver did not open: " << error;
        const auto music = device->play("Piece", 1, AudioDevice::kLoopForever, 1);
        if (!music && c.plays == MUS_MID) continue;  // no soundfont here: MIDI stays silent
        ASSERT_NE(music, nullptr);
        EXPECT_TRUE(music->playing());
        EXPECT_EQ(Mix_GetMusicType(nullptr), c.plays);
        music->stop();
    }
    fs::remove_all(dir);
}
