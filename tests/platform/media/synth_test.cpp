// The synthesizer's parts: oscillators at the asked pitch, envelopes, filters that pass and stop
// what they should, and the buffer operations that make 16-bit PCM.

#include "platform/media/synth.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace synth = platform::synth;
using synth::Signal;

namespace {

// Counts steps from below zero to zero or above, so a sample of exactly 0 counts once: -1, 0, 1
// gives one crossing. A signal that begins at or above zero gets no count for its start.
int risingCrossings(const Signal& s) {
    int count = 0;
    for (std::size_t i = 1; i < s.size(); ++i)
        if (s[i - 1] < 0 && s[i] >= 0) ++count;
    return count;
}

Signal sine(double hz, double seconds) {
    synth::Oscillator osc(synth::Wave::Sine);
    Signal s(synth::samplesFor(seconds));
    for (float& v : s) v = osc.next(hz);
    return s;
}

// The gain of a filter for a sine at `hz`, measured after it has settled.
template <typename Filter>
double gainAt(Filter filter, double hz) {
    const Signal in = sine(hz, 0.5);
    Signal out(in.size());
    for (std::size_t i = 0; i < in.size(); ++i) out[i] = filter(in[i]);
    // Half a second is 22050 samples; leaving out the first 11025 keeps the filter's starting
    // transient out of the ratio. Both levels are taken over the same stretch, so the sine's own
    // level cancels.
    const std::size_t settled = in.size() / 2;
    return synth::rmsOf(out, settled) / synth::rmsOf(in, settled);
}

}  // namespace

TEST(Oscillator, EveryWaveRunsAtItsFrequencyWithinFullScale) {
    const struct {
        synth::Wave wave;
        double hz;
    } cases[] = {{synth::Wave::Sine, 440}, {synth::Wave::Triangle, 110}, {synth::Wave::Saw, 1000},
                 {synth::Wave::Square, 3000}, {synth::Wave::Sine, 55}};
    for (const auto& c : cases) {
        synth::Oscillator osc(c.wave, 0.25);  // off the zero so the first cycle counts once
        // One second of samples, so the number of rising crossings is the frequency in hertz, give
        // or take one cut off at the ends.
        Signal s(synth::kSampleRate);
        for (float& v : s) v = osc.next(c.hz);
        EXPECT_NEAR(risingCrossings(s), c.hz, 1) << "wave " << static_cast<int>(c.wave) << " at " << c.hz;
        EXPECT_LE(synth::peakOf(s), 1.1f);  // band-limited edges may overshoot a little
        EXPECT_GT(synth::peakOf(s), 0.9f);
    }
}

TEST(Oscillator, FrequencyCanChangeWithoutLosingPhase) {
    // Half a second at 100 Hz and half at 300 Hz: 50 + 150 cycles, no jumps between.
    synth::Oscillator osc(synth::Wave::Sine);
    Signal s(synth::kSampleRate);
    for (std::size_t i = 0; i < s.size(); ++i) s[i] = osc.next(i < s.size() / 2 ? 100 : 300);
    EXPECT_NEAR(risingCrossings(s), 200, 1);
    float largestStep = 0;
    for (std::size_t i = 1; i < s.size(); ++i) largestStep = std::max(largestStep, std::abs(s[i] - s[i - 1]));
    // A unit sine is steepest at its zero crossing, where it moves 2 * pi * 300 / 44100, about
    // 0.043, per sample at the higher pitch. With 1% to spare, a bigger step at the switch would
    // be a jump in phase.
    EXPECT_LT(largestStep, 2 * synth::kPi * 300 / synth::kSampleRate * 1.01);
}

TEST(Envelope, InterpolatesBetweenPointsAndHoldsBeyondThem) {
    // The first point lies at 0.1, not 0, so the case at t = 0 checks the hold before the points
    // as 9 checks the hold after them. Between points the level is linear: 0.3 is halfway from 1
    // to 0.5, hence 0.75.
    const synth::Envelope env{{0.1, 0}, {0.2, 1}, {0.4, 0.5}};
    const struct {
        double t, level;
    } cases[] = {{0, 0}, {0.1, 0}, {0.15, 0.5}, {0.2, 1}, {0.3, 0.75}, {0.4, 0.5}, {9, 0.5}};
    for (const auto& c : cases) EXPECT_NEAR(env.at(c.t), c.level, 1e-9) << "at " << c.t;
    EXPECT_DOUBLE_EQ(env.duration(), 0.4);
}

TEST(Envelope, AdsrRisesDecaysHoldsAndReleasesToSilence) {
    // The attack peaks at 0.01 and the decay reaches 0.6 at 0.11. The release starts at 0.5 and
    // lasts 0.2, so 0.6 is halfway down, at 0.3, and 0.7 is silent.
    const synth::Envelope env = synth::Envelope::adsr(0.01, 0.1, 0.6, 0.5, 0.2);
    EXPECT_DOUBLE_EQ(env.at(0), 0);
    EXPECT_DOUBLE_EQ(env.at(0.01), 1);
    EXPECT_NEAR(env.at(0.3), 0.6, 1e-9);
    EXPECT_NEAR(env.at(0.6), 0.3, 1e-9);
    EXPECT_DOUBLE_EQ(env.at(0.7), 0);
    // A release asked for before the decay ends waits for it.
    EXPECT_NEAR(synth::Envelope::adsr(0.01, 0.1, 0.6, 0.05, 0.2).at(0.11), 0.6, 1e-9);
}

TEST(Filters, PassTheirBandAndStopTheRest) {
    using synth::Biquad;
    // Each call of these makers returns a new filter inside its own closure, so no measurement
    // inherits another's state; mutable lets the closure update the filter it holds.
    const auto lowpass = [](double hz) { return [b = Biquad::lowpass(hz, 0.707)](float x) mutable { return b.process(x); }; };
    const auto highpass = [](double hz) { return [b = Biquad::highpass(hz, 0.707)](float x) mutable { return b.process(x); }; };
    const auto bandpass = [](double hz) { return [b = Biquad::bandpass(hz, 4)](float x) mutable { return b.process(x); }; };
    const auto onePole = [](double hz) { return [f = synth::OnePole(hz)](float x) mutable { return f.lowpass(x); }; };

    EXPECT_NEAR(gainAt(lowpass(1000), 100), 1, 0.02);
    EXPECT_LT(gainAt(lowpass(1000), 8000), 0.02);
    EXPECT_NEAR(gainAt(highpass(1000), 8000), 1, 0.02);
    EXPECT_LT(gainAt(highpass(1000), 100), 0.02);
    EXPECT_NEAR(gainAt(bandpass(1000), 1000), 1, 0.02);
    EXPECT_LT(gainAt(bandpass(1000), 200), 0.1);
    EXPECT_LT(gainAt(bandpass(1000), 5000), 0.1);
    EXPECT_NEAR(gainAt(onePole(2000), 50), 1, 0.01);
    // The limit is looser than for the two-pole filters: an ideal single pole at 50 times its
    // cutoff still passes about 1/50, or 0.02.
    EXPECT_LT(gainAt(onePole(100), 5000), 0.05);
}

TEST(SweepFilter, StaysBoundedWhileItsCutoffSweepsFast) {
    synth::SweepFilter filter;
    synth::Noise noise(5);
    float peak = 0;
    for (int i = 0; i < synth::kSampleRate; ++i) {
        // The cutoff swings between 200 and 9200, a full sweep about every 628 samples, or 14 ms.
        const double cutoff = 200 + 9000 * (0.5 + 0.5 * std::sin(i * 0.01));
        const auto out = filter.process(noise.next(), cutoff, 8);
        // This has to come before the peak is updated: std::max(peak, NaN) keeps the old peak, so
        // the bound below would not notice a NaN.
        ASSERT_TRUE(std::isfinite(out.low) && std::isfinite(out.band) && std::isfinite(out.high));
        peak = std::max(peak, std::abs(out.band));
    }
    EXPECT_LT(peak, 10);
    // Without a lower bound, a filter that put out silence would pass as bounded.
    EXPECT_GT(peak, 0.05);
}

TEST(Noise, IsRepeatableForASeedAndCentred) {
    synth::Noise a(42), b(42), c(43);
    double sum = 0;
    bool differs = false;
    for (int i = 0; i < 100000; ++i) {
        const float x = a.next();
        ASSERT_EQ(x, b.next());
        // One differing sample is enough; after it the short circuit stops drawing from c.
        differs = differs || x != c.next();
        ASSERT_GE(x, -1);
        ASSERT_LE(x, 1);
        sum += x;
    }
    EXPECT_TRUE(differs);
    EXPECT_NEAR(sum / 100000, 0, 0.01);
}

TEST(FastFunctions, StayCloseToTheLibraryOnes) {
    // The argument is in cycles, not radians, and covers negative phases too. The step does not
    // divide a cycle evenly, so each cycle is sampled at other phases.
    for (double c = -2; c < 2; c += 0.000913) ASSERT_NEAR(synth::fastSine(c), std::sin(2 * synth::kPi * c), 2e-6) << c;
    float previous = -1;
    for (double x = -4; x < 4; x += 0.001) {
        const float y = synth::fastTanh(x);
        ASSERT_NEAR(y, std::tanh(x), 0.025) << x;
        // Equal neighbours are allowed because the curve is flat once it reaches -1 or 1.
        ASSERT_GE(y, previous) << "not rising at " << x;
        previous = y;
    }
    // The approximation is exactly 1 here, where the real tanh(3) is about 0.995; that gap is
    // within the 0.025 allowed above.
    EXPECT_EQ(synth::fastTanh(3), 1);
    EXPECT_EQ(synth::fastTanh(-7), -1);
}

TEST(Buffers, NormalizeSetsThePeakAndLeavesSilenceAlone) {
    Signal s{0.1f, -0.4f, 0.2f};
    // The peak is measured by magnitude, here 0.4 from the negative sample, so the gain is 0.8 /
    // 0.4 = 2 and 0.1 becomes 0.2.
    synth::normalize(s, 0.8f);
    EXPECT_FLOAT_EQ(s[1], -0.8f);
    EXPECT_FLOAT_EQ(s[0], 0.2f);
    Signal quiet(10, 0.0f);
    synth::normalize(quiet, 0.8f);
    EXPECT_EQ(synth::peakOf(quiet), 0);
}

TEST(Buffers, FadesStartAndEndAtSilence) {
    Signal s(1000, 1.0f);
    synth::fadeIn(s, 0.005);
    synth::fadeOut(s, 0.005);
    EXPECT_EQ(s.front(), 0);
    EXPECT_EQ(s.back(), 0);
    // Each fade covers about 220 of the 1000 samples, so the middle is untouched, while samples 10
    // and 100 both lie on the rising part.
    EXPECT_EQ(s[500], 1);
    EXPECT_LT(s[10], s[100]);
    // A fade longer than the signal covers only the signal.
    Signal tiny(3, 1.0f);
    synth::fadeOut(tiny, 1);
    EXPECT_EQ(tiny.back(), 0);
}

TEST(Buffers, RemoveDcTakesAwayAConstantOffset) {
    Signal s = sine(440, 1);
    for (float& v : s) v = 0.5f * v + 0.3f;
    synth::removeDc(s, 20);
    double mean = 0;
    // Only the second half is averaged, once the filter has settled. It holds 220 whole cycles of
    // 440 Hz, so the sine adds nothing to the mean and what is left is offset.
    for (std::size_t i = s.size() / 2; i < s.size(); ++i) mean += s[i];
    EXPECT_NEAR(mean / static_cast<double>(s.size() / 2), 0, 0.002);
}

TEST(Buffers, RisingZeroCrossingIsFoundInItsWindowOnly) {
    const Signal s{0.5f, 0.2f, -0.1f, -0.3f, 0.0f, 0.4f, -0.2f, 0.1f};
    // The step from -0.3 to 0.0 counts, as a sample of exactly zero is already the crossing.
    EXPECT_EQ(synth::risingZeroCrossing(s, 0, 8), 4u);
    EXPECT_EQ(synth::risingZeroCrossing(s, 5, 8), 7u);
    EXPECT_EQ(synth::risingZeroCrossing(s, 0, 3), 0u);  // none within the window: where it began
}

TEST(Pcm16, RoundsAndClampsToFullScale) {
    // Both signs scale by 32767, so -1 gives -32767 and not -32768. Half scale is 16383.5, which
    // rounds away from zero either way. NaN has its own case because it compares false with both
    // limits of a clamp.
    const struct {
        float in;
        std::int16_t out;
    } cases[] = {{0, 0}, {1, 32767}, {-1, -32767}, {2, 32767}, {-5, -32767}, {0.5f, 16384}, {-0.5f, -16384},
                 {std::numeric_limits<float>::infinity(), 32767}, {std::numeric_limits<float>::quiet_NaN(), 0}};
    for (const auto& c : cases) EXPECT_EQ(synth::toPcm16(Signal{c.in})[0], c.out) << c.in;
}

TEST(SamplesFor, RoundsSecondsToWholeSamples) {
    EXPECT_EQ(synth::samplesFor(1), 44100u);
    EXPECT_EQ(synth::samplesFor(0.5), 22050u);
    // A negative length gives no samples rather than a size wrapped round to something huge.
    EXPECT_EQ(synth::samplesFor(-1), 0u);
    EXPECT_EQ(synth::samplesFor(0), 0u);
}
