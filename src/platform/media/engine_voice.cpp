#include "platform/media/engine_voice.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace platform::synth {

namespace {

// How long the filters run before the loop proper begins: far longer than any resonance rings.
constexpr double kRunInSeconds = 0.12;
// How far into the loop its start may move to find a rising zero crossing.
constexpr double kZeroSearchSeconds = 0.05;

// The revs curve sampled once per sample over one loop.
struct Track {
    std::vector<double> cyclesPerSample;  // engine cycles advanced by each sample
    std::vector<float> load;
    std::vector<float> afterfire;
    std::uint64_t cycles = 1;  // whole engine cycles in one loop
};

// Linear interpolation of the curve at `t`; flat beyond its ends.
RevsPoint curveAt(const std::vector<RevsPoint>& curve, double t) {
    if (t <= curve.front().seconds) return curve.front();
    for (std::size_t i = 1; i < curve.size(); ++i) {
        const RevsPoint& a = curve[i - 1];
        const RevsPoint& b = curve[i];
        if (t < b.seconds) {
            const double span = b.seconds - a.seconds;
            const double u = span <= 0 ? 1 : (t - a.seconds) / span;
            return {t, a.rpm + (b.rpm - a.rpm) * u, a.load + (b.load - a.load) * u,
                    a.afterfire + (b.afterfire - a.afterfire) * u};
        }
    }
    return curve.back();
}

Track sampleCurve(const EngineDesign& design, const std::vector<RevsPoint>& curve, std::size_t length) {
    Track track;
    track.cyclesPerSample.resize(length);
    track.load.resize(length);
    track.afterfire.resize(length);
    const double loopSeconds = static_cast<double>(length) / kSampleRate;
    // A whole number of wobbles per loop, so the wander repeats with it.
    const double wobbles = std::max(1.0, std::round(design.wobbleHz * loopSeconds));
    double total = 0;
    for (std::size_t i = 0; i < length; ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        const RevsPoint p = curveAt(curve, t);
        const double wander = 1 + design.rpmWobble * fastSine(wobbles * t / loopSeconds);
        track.cyclesPerSample[i] = engineCyclesPerSecond(std::max(p.rpm, 1.0) * wander) / kSampleRate;
        track.load[i] = static_cast<float>(std::clamp(p.load, 0.0, 1.0));
        track.afterfire[i] = static_cast<float>(std::clamp(p.afterfire, 0.0, 1.0));
        total += track.cyclesPerSample[i];
    }
    track.cycles = static_cast<std::uint64_t>(std::max(1.0, std::round(total)));
    const double scale = static_cast<double>(track.cycles) / total;
    for (double& c : track.cyclesPerSample) c *= scale;
    return track;
}

// One exhaust pulse over its span, x in 0..1: a fast rise, then a smooth fall to nothing.
double pulseShape(double x) {
    const double rise = std::min(1.0, x / 0.07);
    const double fall = (1 - x) * (1 - x);
    return rise * fall;
}

std::uint64_t firingKey(std::uint64_t cycle, std::size_t cylinder, std::uint64_t salt) {
    return (cycle * 16 + cylinder) * 0x100000001B3ull ^ salt;
}

}  // namespace

Signal renderEngineLoop(const EngineDesign& design, const std::vector<RevsPoint>& curve) {
    if (curve.empty() || design.firingAngles.empty()) return {};
    const std::size_t length = samplesFor(curve.back().seconds);
    if (length == 0) return {};
    const Track track = sampleCurve(design, curve, length);
    const std::size_t runIn = std::min(samplesFor(kRunInSeconds), length);

    Biquad thumpFilter = Biquad::lowpass(design.thumpHz, 0.8);
    std::vector<Biquad> resonators;
    for (const auto& r : design.resonances) resonators.push_back(Biquad::bandpass(r.hz, r.q));
    Biquad dcBlock = Biquad::highpass(28, 0.7);
    Biquad air = Biquad::lowpass(design.lowpassHz, 0.7);
    const double driveScale = design.drive > 0 ? 1 / fastTanh(design.drive) : 1;
    const double width = std::max(design.pulseDegrees, 10.0);
    const double popWidth = std::max(width / 8, 8.0);

    // What one firing of one cylinder brings, worked out once per firing.
    struct Firing {
        std::int64_t index = INT64_MIN;
        double strength = 1;  // cycle-to-cycle spread around 1
        double popChance = 0;  // compared with the curve's afterfire share
    };
    std::vector<Firing> firings(design.firingAngles.size());
    const auto loopCycles = static_cast<std::int64_t>(track.cycles);

    Signal period(length);
    // The run-in plays the loop's last samples, so the filters arrive at sample 0 in the state
    // they have when the loop comes round again.
    double phase = 0;  // engine cycles
    std::size_t i = length - runIn;  // the loop's sample that sample k plays
    for (std::size_t k = 0; k < runIn + length; ++k, i = i + 1 == length ? 0 : i + 1) {
        const double load = track.load[i];
        const double whole = std::floor(phase);
        const double cyclePos = phase - whole;
        const auto cycle = static_cast<std::int64_t>(whole);

        double pulses = 0;
        double pops = 0;
        for (std::size_t c = 0; c < design.firingAngles.size(); ++c) {
            double since = cyclePos * 720 - design.firingAngles[c];
            std::int64_t firing = cycle;
            if (since < 0) {
                since += 720;
                --firing;
            }
            if (since >= width) continue;
            Firing& f = firings[c];
            if (f.index != firing) {
                // The variation repeats with the loop: it is keyed by the firing's place in it.
                const auto inLoop = static_cast<std::uint64_t>(((firing % loopCycles) + loopCycles) % loopCycles);
                f.index = firing;
                f.strength = 1 + (hashUnit(firingKey(inLoop, c, design.seed)) - 0.5) * 2 * design.roughness;
                f.popChance = hashUnit(firingKey(inLoop, c, design.seed ^ 0xA5A5A5A5ull));
            }
            pulses += pulseShape(since / width) * (0.3 + 0.7 * load) * f.strength;
            // An afterfire pop: a sharp crack shortly after the exhaust opens.
            const double popAt = width * 0.25;
            if (since >= popAt && since < popAt + popWidth && f.popChance < track.afterfire[i])
                pops += pulseShape((since - popAt) / popWidth) * 2.2;
        }
        const double noise = hashUnit((static_cast<std::uint64_t>(i) << 8) ^ design.seed) * 2 - 1;
        const double excitation = pulses * (1 + design.combustionNoise * noise) + pops * (1 + noise);

        double voice = design.thump * thumpFilter.process(static_cast<float>(pulses));
        for (std::size_t r = 0; r < resonators.size(); ++r) {
            const auto& res = design.resonances[r];
            const double weight = res.brightens ? 0.25 + 0.75 * load : 1.0;
            voice += res.gain * weight * resonators[r].process(static_cast<float>(excitation));
        }
        if (design.drive > 0) voice = fastTanh(design.drive * voice) * driveScale;
        const float out = air.process(dcBlock.process(static_cast<float>(voice)));
        if (k >= runIn) period[k - runIn] = out;
        phase += track.cyclesPerSample[i];
    }

    // Start on a rising zero crossing: rotate the period, which stays seamless.
    const std::size_t start = risingZeroCrossing(period, 0, samplesFor(kZeroSearchSeconds));
    std::rotate(period.begin(), period.begin() + static_cast<std::ptrdiff_t>(start), period.end());
    return period;
}

}  // namespace platform::synth
