// Only one music is loaded at a time (each holds a synthesizer and soundfont of its own): the
// menus' while the menus show, the race's from the race setup to the way back, each let go before
// the other loads.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/track_select_fixture.h"

using test::SelectFixture;

namespace {

std::vector<std::string> logSince(const platform::SilentAudio& audio, std::size_t from) {
    const auto& log = audio.musicLog();
    return {log.begin() + static_cast<std::ptrdiff_t>(std::min(from, log.size())), log.end()};
}

bool playedLooping(const platform::SilentAudio& audio, const std::string& cue) {
    return std::any_of(audio.played().begin(), audio.played().end(), [&](const auto& p) {
        return p.cue == cue && p.startMs == 1 && p.loops == platform::AudioDevice::kLoopForever;
    });
}

}  // namespace

TEST(MusicLoading, OneMusicAtATimeFromTheMenuThroughARaceAndBack) {
    SelectFixture f;
    auto& g = f.g();
    g.showMainMenu();
    EXPECT_EQ(f.audio.loadedMusic(), std::vector<std::string>{"MenuMusic"});
    EXPECT_TRUE(playedLooping(f.audio, "MenuMusic"));

    // Into a race: the menus' music goes before the race's loads, ready before the countdown ends.
    g.track.currentTrack = 1;
    g.career.firstRaceHelpPending = false;
    g.loadTrackData();
    std::size_t mark = f.audio.musicLog().size();
    g.setupRace();
    EXPECT_EQ(logSince(f.audio, mark), (std::vector<std::string>{"release MenuMusic", "load RaceMusic"}));
    EXPECT_EQ(f.audio.loadedMusic(), std::vector<std::string>{"RaceMusic"});
    g.countdownTimer.stop();
    f.audio.clearLog();
    g.startRace();
    EXPECT_TRUE(playedLooping(f.audio, "RaceMusic"));
    EXPECT_EQ(f.audio.loadedMusic(), std::vector<std::string>{"RaceMusic"});

    // The pause panel's exit: back on the selection screen with the menus' music alone.
    f.step(3);
    f.stage().keyDown(80);
    ASSERT_TRUE(g.pausePanel);
    f.stage().keyDown(69);
    mark = f.audio.musicLog().size();
    f.audio.clearLog();
    for (int i = 0; i < 60 && !g.trackSelect; ++i) f.step();
    ASSERT_TRUE(g.trackSelect);
    EXPECT_EQ(logSince(f.audio, mark), (std::vector<std::string>{"release RaceMusic", "load MenuMusic"}));
    EXPECT_EQ(f.audio.loadedMusic(), std::vector<std::string>{"MenuMusic"});
    EXPECT_TRUE(playedLooping(f.audio, "MenuMusic"));
}

TEST(MusicLoading, SilentDeviceLogsOnlyChanges) {
    platform::SilentAudio audio;
    audio.loadMusic("A");
    audio.loadMusic("A");
    audio.releaseMusic("B");  // never loaded
    audio.addMusic("B", "/nowhere/B.mid");
    audio.releaseMusic("A");
    audio.releaseMusic("A");
    EXPECT_EQ(audio.musicLog(), (std::vector<std::string>{"load A", "load B", "release A"}));
    EXPECT_EQ(audio.loadedMusic(), std::vector<std::string>{"B"});
}
