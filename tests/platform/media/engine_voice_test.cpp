// The engine voice: its loops join without a click whatever the revs curve does, start on a
// rising zero crossing, fire at the rate the revs ask for, and render the same every time.

#include "platform/media/engine_voice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace synth = platform::synth;
using synth::EngineDesign;
using synth::RevsPoint;
using synth::Signal;

namespace {

EngineDesign twin() {
    EngineDesign d;
    d.firingAngles = {0, 270};
    d.resonances = {{90, 1.4, 0.6}, {230, 2.6, 0.75}, {540, 3, 0.7, true}, {1350, 2.2, 0.6, true}};
    return d;
}

float largestStep(const Signal& s) {
    float largest = 0;
    for (std::size_t i = 1; i < s.size(); ++i) largest = std::max(largest, std::abs(s[i] - s[i - 1]));
    return largest;
}

// The lag, in samples, within [minLag, maxLag] at which the signal best matches itself.
std::size_t bestPeriod(const Signal& s, std::size_t minLag, std::size_t maxLag) {
    std::size_t best = minLag;
    double bestScore = -1e300;
    const std::size_t span = s.size() - maxLag;
    for (std::size_t lag = minLag; lag <= maxLag; ++lag) {
        double score = 0;
        for (std::size_t i = 0; i < span; i += 2) score += static_cast<double>(s[i]) * s[i + lag];
        if (score > bestScore) {
            bestScore = score;
            best = lag;
        }
    }
    return best;
}

}  // namespace

TEST(EngineVoice, LoopsJoinWithoutAClickWhateverTheCurve) {
    const std::vector<std::vector<RevsPoint>> curves = {
        {{0, 1150, 0.35}, {2.0, 1150, 0.35}},                                          // steady idle
        {{0, 4000, 1}, {1.5, 11000, 1}, {1.6, 4000, 0.3}, {1.7, 4000, 1}},             // revs climbing, a shift
        {{0, 9000, 0.2, 0.3}, {2.0, 1500, 0.2}, {3.0, 1200, 0.35}},                    // revs falling, then a jump back
        {{0, 200, 0.05}, {0.4, 300, 0.05}, {0.5, 3000, 0.9}, {1.3, 1100, 0.35}},       // cranking and catching
    };
    for (std::size_t c = 0; c < curves.size(); ++c) {
        const Signal s = synth::renderEngineLoop(twin(), curves[c]);
        ASSERT_EQ(s.size(), synth::samplesFor(curves[c].back().seconds)) << "curve " << c;
        const float seam = std::abs(s.front() - s.back());
        EXPECT_LE(seam, largestStep(s)) << "curve " << c;
        // Stronger: the wave's slope carries on across the join as it does elsewhere, which a
        // join of two unrelated phases would not. Measured by how far each sample lies from the
        // straight line through the two before it.
        const auto bend = [&](std::size_t i) {
            const std::size_t n = s.size();
            return std::abs(s[i % n] - 2 * s[(i + n - 1) % n] + s[(i + n - 2) % n]);
        };
        // Compared with the wave within 25 ms either side of the join.
        const std::size_t near = 1100;
        double meanBend = 0;
        for (std::size_t i = s.size() - near; i < s.size() + near; ++i) meanBend += bend(i);
        meanBend /= 2 * near;
        for (std::size_t i : {s.size(), s.size() + 1}) EXPECT_LE(bend(i), 4 * meanBend) << "curve " << c << " at the join";
        EXPECT_GT(synth::rmsOf(s), 0.01) << "curve " << c;
    }
}

TEST(EngineVoice, StartsOnARisingZeroCrossing) {
    const Signal s = synth::renderEngineLoop(twin(), {{0, 3000, 0.8}, {1.0, 3000, 0.8}});
    ASSERT_FALSE(s.empty());
    EXPECT_GE(s.front(), 0);
    EXPECT_LT(s.back(), 0.0f + largestStep(s));
    EXPECT_LE(std::abs(s.front()), largestStep(s));
}

TEST(EngineVoice, RepeatsOnceForEveryEngineCycle) {
    // A four-stroke completes a cycle every two crank turns: at R rpm the sound repeats every
    // 120 / R seconds.
    for (const double rpm : {1200.0, 3000.0, 9000.0}) {
        EngineDesign d = twin();
        d.roughness = 0;
        d.combustionNoise = 0;
        d.rpmWobble = 0;
        const Signal s = synth::renderEngineLoop(d, {{0, rpm, 0.8}, {1.0, rpm, 0.8}});
        const double expected = 120 / rpm * synth::kSampleRate;
        const auto found = static_cast<double>(bestPeriod(s, static_cast<std::size_t>(expected * 0.6),
                                                          static_cast<std::size_t>(expected * 1.4)));
        EXPECT_NEAR(found, expected, expected * 0.02) << rpm << " rpm";
    }
}

TEST(EngineVoice, IsTheSameEveryTimeAndChangesWithTheSeed) {
    const std::vector<RevsPoint> curve{{0, 2000, 0.6}, {0.5, 2500, 0.6}};
    EngineDesign a = twin();
    const Signal first = synth::renderEngineLoop(a, curve);
    EXPECT_EQ(first, synth::renderEngineLoop(a, curve));
    a.seed = 99;
    EXPECT_NE(first, synth::renderEngineLoop(a, curve));
}

TEST(EngineVoice, ACurveWithoutLengthOrCylindersGivesNothing) {
    EXPECT_TRUE(synth::renderEngineLoop(twin(), {}).empty());
    EXPECT_TRUE(synth::renderEngineLoop(twin(), {{0, 1000, 0.5}}).empty());
    EXPECT_TRUE(synth::renderEngineLoop(twin(), {{0, 1000, 0.5}, {0, 1000, 0.5}}).empty());
    EngineDesign none = twin();
    none.firingAngles.clear();
    EXPECT_TRUE(synth::renderEngineLoop(none, {{0, 1000, 0.5}, {1, 1000, 0.5}}).empty());
}

TEST(EngineVoice, SurvivesRevsOutsideAnyEngine) {
    // Zero, negative and absurd revs are taken as the slowest turn or as given, never NaN.
    const Signal s = synth::renderEngineLoop(twin(), {{0, -500, 2}, {0.2, 0, -1}, {0.4, 60000, 0.5}});
    ASSERT_FALSE(s.empty());
    for (const float v : s) ASSERT_TRUE(std::isfinite(v));
}
