/*
 * Checks, on a race's recorded audio, that deactivating the stage mutes the mix and which volume
 * setting each kind of cue follows.
 */
#include <gtest/gtest.h>

#include "support/race_fixture.h"

using test::RaceFixture;

TEST(Sound, BackgroundSilencesTheMixAndInterfaceCuesTakeTheLouderLevel) {
    RaceFixture f(11);
    f.stage().deactivate();
    EXPECT_EQ(f.audio.masterVolume(), 0);
    f.stage().activate();
    EXPECT_EQ(f.audio.masterVolume(), 1);

    // Unequal levels tell the rules apart: the beep takes max(0, 0.4) = 0.4.
    f.g().effectsVolume.level = 0;
    f.g().musicVolume.level = 0.4;
    f.step(90);  // the countdown shows 3 and beeps
    bool beeped = false;
    for (const auto& p : f.audio.played())
        if (p.cue == "CountdownBeep") {
            beeped = true;
            EXPECT_DOUBLE_EQ(p.level, 0.4);
        }
    EXPECT_TRUE(beeped);
    // The crash follows the effects level alone, so it is recorded at 0 despite music at 0.4.
    f.g().playEffect("CrashSound");
    EXPECT_DOUBLE_EQ(f.audio.played().back().level, 0);
}
