#include "platform/media/synth.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace platform::synth {

std::size_t samplesFor(double seconds) {
    return seconds <= 0 ? 0 : static_cast<std::size_t>(std::llround(seconds * kSampleRate));
}

float Noise::next() { return static_cast<float>(uniform() * 2 - 1); }

double Noise::uniform() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_ / 4294967296.0;
}

namespace {

constexpr int kSineTableSize = 4096;

struct SineTable {
    std::array<float, kSineTableSize + 1> values;
    SineTable() {
        for (int i = 0; i <= kSineTableSize; ++i) values[static_cast<std::size_t>(i)] = static_cast<float>(std::sin(2 * kPi * i / kSineTableSize));
    }
};

}  // namespace

float fastSine(double cycles) {
    static const SineTable table;
    const double position = (cycles - std::floor(cycles)) * kSineTableSize;
    const auto index = static_cast<std::size_t>(position);
    const auto fraction = static_cast<float>(position - static_cast<double>(index));
    return table.values[index] + (table.values[index + 1] - table.values[index]) * fraction;
}

double hashUnit(std::uint64_t value) {
    // splitmix64's finalizer: every input bit reaches every output bit.
    value += 0x9E3779B97F4A7C15ull;
    value = (value ^ (value >> 30)) * 0xBF58476D1CE4E5B9ull;
    value = (value ^ (value >> 27)) * 0x94D049BB133111EBull;
    value ^= value >> 31;
    return static_cast<double>(value >> 11) * (1.0 / 9007199254740992.0);
}

namespace {

// The polyBLEP residual that rounds off a unit step at phase 0 of a wave advancing `dt` cycles
// per sample.
double polyBlep(double phase, double dt) {
    if (phase < dt) {
        const double t = phase / dt;
        return t + t - t * t - 1;
    }
    if (phase > 1 - dt) {
        const double t = (phase - 1) / dt;
        return t * t + t + t + 1;
    }
    return 0;
}

}  // namespace

float Oscillator::next(double hz) {
    const double dt = std::clamp(hz / kSampleRate, 0.0, 0.5);
    double value = 0;
    switch (wave_) {
        case Wave::Sine: value = fastSine(phase_); break;
        case Wave::Triangle: value = 1 - 4 * std::abs(phase_ - 0.5); break;
        case Wave::Saw: value = 2 * phase_ - 1 - (dt > 0 ? polyBlep(phase_, dt) : 0); break;
        case Wave::Square: {
            value = phase_ < 0.5 ? 1 : -1;
            if (dt > 0) value += polyBlep(phase_, dt) - polyBlep(std::fmod(phase_ + 0.5, 1.0), dt);
            break;
        }
    }
    phase_ += dt;
    if (phase_ >= 1) phase_ -= 1;
    return static_cast<float>(value);
}

double Envelope::at(double seconds) const {
    if (points_.empty()) return 0;
    if (seconds <= points_.front().seconds) return points_.front().level;
    for (std::size_t i = 1; i < points_.size(); ++i) {
        const Point& a = points_[i - 1];
        const Point& b = points_[i];
        if (seconds < b.seconds) {
            const double span = b.seconds - a.seconds;
            return span <= 0 ? b.level : a.level + (b.level - a.level) * (seconds - a.seconds) / span;
        }
    }
    return points_.back().level;
}

Envelope Envelope::adsr(double attack, double decay, double sustain, double releaseAt, double release) {
    const double decayEnd = attack + decay;
    releaseAt = std::max(releaseAt, decayEnd);
    return Envelope({{0, 0}, {attack, 1}, {decayEnd, sustain}, {releaseAt, sustain}, {releaseAt + release, 0}});
}

void OnePole::setCutoff(double cutoffHz) {
    coefficient_ = 1 - std::exp(-2 * kPi * std::max(cutoffHz, 0.0) / kSampleRate);
}

float OnePole::lowpass(float in) {
    state_ += coefficient_ * (in - state_);
    return static_cast<float>(state_);
}

namespace {

struct Rbj {
    double cosine, alpha;
};

Rbj rbj(double hz, double q) {
    const double w0 = 2 * kPi * std::clamp(hz, 1.0, 0.49 * kSampleRate) / kSampleRate;
    return {std::cos(w0), std::sin(w0) / (2 * std::max(q, 0.05))};
}

}  // namespace

Biquad Biquad::lowpass(double hz, double q) {
    const auto [c, alpha] = rbj(hz, q);
    const double a0 = 1 + alpha;
    return Biquad((1 - c) / 2 / a0, (1 - c) / a0, (1 - c) / 2 / a0, -2 * c / a0, (1 - alpha) / a0);
}

Biquad Biquad::highpass(double hz, double q) {
    const auto [c, alpha] = rbj(hz, q);
    const double a0 = 1 + alpha;
    return Biquad((1 + c) / 2 / a0, -(1 + c) / a0, (1 + c) / 2 / a0, -2 * c / a0, (1 - alpha) / a0);
}

Biquad Biquad::bandpass(double hz, double q) {
    const auto [c, alpha] = rbj(hz, q);
    const double a0 = 1 + alpha;
    return Biquad(alpha / a0, 0, -alpha / a0, -2 * c / a0, (1 - alpha) / a0);
}

SweepFilter::Out SweepFilter::process(float in, double cutoffHz, double q) {
    const double g = std::tan(kPi * std::clamp(cutoffHz, 5.0, 0.45 * kSampleRate) / kSampleRate);
    const double k = 1 / std::clamp(q, 0.5, 20.0);
    const double a1 = 1 / (1 + g * (g + k));
    const double a2 = g * a1;
    const double a3 = g * a2;
    const double v3 = in - ic2_;
    const double v1 = a1 * ic1_ + a2 * v3;
    const double v2 = ic2_ + a2 * ic1_ + a3 * v3;
    ic1_ = 2 * v1 - ic1_;
    ic2_ = 2 * v2 - ic2_;
    return {static_cast<float>(v2), static_cast<float>(v1), static_cast<float>(in - k * v1 - v2)};
}

float peakOf(const Signal& signal) {
    float peak = 0;
    for (const float s : signal) peak = std::max(peak, std::abs(s));
    return peak;
}

double rmsOf(const Signal& signal, std::size_t begin, std::size_t end) {
    end = std::min(end, signal.size());
    if (begin >= end) return 0;
    double sum = 0;
    for (std::size_t i = begin; i < end; ++i) sum += static_cast<double>(signal[i]) * signal[i];
    return std::sqrt(sum / static_cast<double>(end - begin));
}

void normalize(Signal& signal, float peak) {
    const float current = peakOf(signal);
    if (current <= 0) return;
    const float gain = peak / current;
    for (float& s : signal) s *= gain;
}

void fadeIn(Signal& signal, double seconds) {
    const std::size_t n = std::min(samplesFor(seconds), signal.size());
    for (std::size_t i = 0; i < n; ++i) signal[i] *= static_cast<float>(i) / static_cast<float>(n);
}

void fadeOut(Signal& signal, double seconds) {
    const std::size_t n = std::min(samplesFor(seconds), signal.size());
    const std::size_t start = signal.size() - n;
    for (std::size_t i = 0; i < n; ++i) signal[start + i] *= static_cast<float>(n - 1 - i) / static_cast<float>(n);
}

void removeDc(Signal& signal, double hz) {
    OnePole filter(hz);
    for (float& s : signal) s = filter.highpass(s);
}

std::size_t risingZeroCrossing(const Signal& signal, std::size_t from, std::size_t window) {
    const std::size_t end = std::min(signal.size(), from + window);
    for (std::size_t i = std::max<std::size_t>(from, 1); i < end; ++i)
        if (signal[i - 1] < 0 && signal[i] >= 0) return i;
    return from;
}

std::vector<std::int16_t> toPcm16(const Signal& signal) {
    std::vector<std::int16_t> pcm(signal.size());
    for (std::size_t i = 0; i < signal.size(); ++i) {
        const double raw = signal[i];
        const double v = std::isnan(raw) ? 0.0 : std::clamp(raw, -1.0, 1.0);
        pcm[i] = static_cast<std::int16_t>(v * 32767 + (v < 0 ? -0.5 : 0.5));  // rounded half away from zero
    }
    return pcm;
}

}  // namespace platform::synth
