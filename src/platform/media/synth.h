#pragma once

// A small synthesizer for the game's effects: oscillators, noise, envelopes and filters that run
// sample by sample on mono signals at 44.1 kHz, and the buffer operations that turn a rendered
// signal into 16-bit PCM. Everything is deterministic: the same recipe renders the same samples.

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

namespace platform::synth {

constexpr int kSampleRate = 44100;
constexpr double kPi = 3.14159265358979323846;

// A mono signal at kSampleRate; full scale is -1..1.
using Signal = std::vector<float>;

// Whole samples in `seconds` (rounded to the nearest sample, never negative).
std::size_t samplesFor(double seconds);

// White noise in -1..1 from a seeded xorshift generator.
class Noise {
public:
    explicit Noise(std::uint32_t seed = 1) : state_(seed == 0 ? 0x9E3779B9u : seed) {}
    float next();
    // Uniform in [0, 1).
    double uniform();

private:
    std::uint32_t state_;
};

// sin(2π × cycles) from a table: accurate to about 1e-6, several times cheaper than std::sin.
float fastSine(double cycles);
// tanh(x) to within about 0.025, rising smoothly to exactly ±1 at ±3 (a Padé approximant):
// soft saturation at audio rate.
inline float fastTanh(double x) {
    if (x >= 3) return 1;
    if (x <= -3) return -1;
    const double x2 = x * x;
    return static_cast<float>(x * (27 + x2) / (27 + 9 * x2));
}

// A well-mixed hash of an integer to [0, 1): for values that must repeat exactly, such as the
// variation of one engine cycle in a loop.
double hashUnit(std::uint64_t value);

enum class Wave { Sine, Triangle, Saw, Square };

// A phase-accumulating oscillator whose frequency may change on every sample. Saw and square are
// band-limited at their edges (polyBLEP), so high notes do not alias into hiss.
class Oscillator {
public:
    explicit Oscillator(Wave wave, double startPhase = 0) : wave_(wave), phase_(startPhase) {}
    // The next sample at `hz`, in -1..1.
    float next(double hz);
    double phase() const { return phase_; }  // in cycles, 0..1

private:
    Wave wave_;
    double phase_;  // cycles
};

// A piecewise-linear level over time: points (seconds, level) in rising time order. Before the
// first point the level is the first point's, after the last it is the last's.
class Envelope {
public:
    struct Point {
        double seconds;
        double level;
    };
    Envelope(std::initializer_list<Point> points) : points_(points) {}
    explicit Envelope(std::vector<Point> points) : points_(std::move(points)) {}

    double at(double seconds) const;
    double duration() const { return points_.empty() ? 0 : points_.back().seconds; }

    // Attack to 1, decay to `sustain`, hold it until `releaseAt`, then release to 0.
    static Envelope adsr(double attack, double decay, double sustain, double releaseAt, double release);

private:
    std::vector<Point> points_;
};

// One-pole smoothing filter: lowpass output, and highpass as the input minus it.
class OnePole {
public:
    explicit OnePole(double cutoffHz) { setCutoff(cutoffHz); }
    void setCutoff(double cutoffHz);
    float lowpass(float in);
    float highpass(float in) { return in - lowpass(in); }

private:
    double coefficient_ = 0;
    double state_ = 0;
};

// A second-order filter (RBJ cookbook biquad, transposed direct form II). Fixed coefficients:
// cheap enough to run many of them per sample.
class Biquad {
public:
    static Biquad lowpass(double hz, double q);
    static Biquad highpass(double hz, double q);
    // Band-pass with a peak gain of 1 at `hz`.
    static Biquad bandpass(double hz, double q);
    float process(float in) {
        const double y = b0_ * in + z1_;
        z1_ = b1_ * in - a1_ * y + z2_;
        z2_ = b2_ * in - a2_ * y;
        return static_cast<float>(y);
    }
    void reset() { z1_ = z2_ = 0; }

private:
    Biquad(double b0, double b1, double b2, double a1, double a2) : b0_(b0), b1_(b1), b2_(b2), a1_(a1), a2_(a2) {}
    double b0_, b1_, b2_, a1_, a2_;
    double z1_ = 0, z2_ = 0;
};

// A state-variable filter (topology-preserving transform) whose cutoff may sweep on every sample
// without zipper noise or instability: the filter of noise whooshes and sweeps.
class SweepFilter {
public:
    struct Out {
        float low, band, high;
    };
    // `q` 0.5 (soft) .. 20 (ringing).
    Out process(float in, double cutoffHz, double q);

private:
    double ic1_ = 0, ic2_ = 0;
};

// --- buffers ---------------------------------------------------------------------------------------

float peakOf(const Signal& signal);
// Root mean square of samples [begin, end) (the whole signal by default).
double rmsOf(const Signal& signal, std::size_t begin = 0, std::size_t end = SIZE_MAX);
// Scales the signal so that its largest magnitude is `peak` (a silent signal stays silent).
void normalize(Signal& signal, float peak);
// Linear fades over the first / last `seconds`, so a one-shot starts and ends at silence.
void fadeIn(Signal& signal, double seconds);
void fadeOut(Signal& signal, double seconds);
// Removes a constant offset (a first-order highpass at `hz`).
void removeDc(Signal& signal, double hz = 20);
// The index of the first rising zero crossing at or after `from` within `window` samples (the
// sample whose value is >= 0 after a negative one); `from` when there is none.
std::size_t risingZeroCrossing(const Signal& signal, std::size_t from, std::size_t window);

// 16-bit PCM of a signal; samples beyond full scale are clamped, NaN becomes silence.
std::vector<std::int16_t> toPcm16(const Signal& signal);

}  // namespace platform::synth
