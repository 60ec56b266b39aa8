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

// Walks the revs curve sample by sample: the revs (with the slow wander), throttle and afterfire
// share at each sample of the loop, in order, starting over at the loop's start.
class CurveWalk {
public:
    CurveWalk(const EngineDesign& design, const std::vector<RevsPoint>& curve, std::size_t length)
        : curve_(curve), wobble_(design.rpmWobble) {
        const double loopSeconds = static_cast<double>(length) / kSampleRate;
        // A whole number of wobbles per loop, so the wander repeats with it.
        wobblesPerSample_ = std::max(1.0, std::round(design.wobbleHz * loopSeconds)) / static_cast<double>(length);
    }

    // Moves to the loop's sample `i` (the next one, or 0 to start over).
    void moveTo(std::size_t i) {
        if (i == 0) segment_ = 1;
        const double t = static_cast<double>(i) / kSampleRate;
        while (segment_ + 1 < curve_.size() && t >= curve_[segment_].seconds) ++segment_;
        const RevsPoint& a = curve_[segment_ - 1];
        const RevsPoint& b = curve_[segment_];
        const double span = b.seconds - a.seconds;
        const double u = span <= 0 ? 1 : std::clamp((t - a.seconds) / span, 0.0, 1.0);
        const double wander = 1 + wobble_ * fastSine(wobblesPerSample_ * static_cast<double>(i));
        rpm = std::max(a.rpm + (b.rpm - a.rpm) * u, 1.0) * wander;
        load = std::clamp(a.load + (b.load - a.load) * u, 0.0, 1.0);
        afterfire = std::clamp(a.afterfire + (b.afterfire - a.afterfire) * u, 0.0, 1.0);
    }

    double rpm = 0, load = 0, afterfire = 0;

private:
    const std::vector<RevsPoint>& curve_;
    double wobble_;
    double wobblesPerSample_;
    std::size_t segment_ = 1;  // the curve point at or after the current time
};

// One exhaust pulse over its span, x in 0..1: a fast rise, then a smooth fall to nothing.
double pulseShape(double x) {
    const double rise = std::min(1.0, x * (1 / 0.07));
    const double fall = (1 - x) * (1 - x);
    return rise * fall;
}

std::uint64_t firingKey(std::uint64_t cycle, std::size_t cylinder, std::uint64_t salt) {
    return (cycle * 16 + cylinder) * 0x100000001B3ull ^ salt;
}

}  // namespace

Signal renderEngineLoop(const EngineDesign& design, const std::vector<RevsPoint>& curve) {
    if (curve.size() < 2 || design.firingAngles.empty()) return {};
    const std::size_t length = samplesFor(curve.back().seconds);
    if (length == 0) return {};

    // Engine cycles per sample are scaled so that a whole number of cycles fits the loop.
    CurveWalk walk(design, curve, length);
    double cycles = 0;
    for (std::size_t i = 0; i < length; ++i) {
        walk.moveTo(i);
        cycles += engineCyclesPerSecond(walk.rpm);
    }
    cycles /= kSampleRate;
    const auto loopCycles = static_cast<std::int64_t>(std::max(1.0, std::round(cycles)));
    const double cyclesPerRpmSample = static_cast<double>(loopCycles) / cycles / (120.0 * kSampleRate);

    const std::size_t runIn = std::min(samplesFor(kRunInSeconds), length);

    Biquad thumpFilter = Biquad::lowpass(design.thumpHz, 0.8);
    std::vector<Biquad> resonators;
    for (const auto& r : design.resonances) resonators.push_back(Biquad::bandpass(r.hz, r.q));
    Biquad dcBlock = Biquad::highpass(28, 0.7);
    Biquad air = Biquad::lowpass(design.lowpassHz, 0.7);
    const double driveScale = design.drive > 0 ? 1 / fastTanh(design.drive) : 1;
    const double width = std::max(design.pulseDegrees, 10.0);
    const double popWidth = std::max(width / 8, 8.0);
    const double popAt = width * 0.25;  // a pop cracks shortly after the exhaust opens

    // What one firing of one cylinder brings, worked out once per firing.
    struct Firing {
        std::int64_t index = INT64_MIN;
        double strength = 1;  // cycle-to-cycle spread around 1
        double popChance = 0;  // compared with the curve's afterfire share
    };
    std::vector<Firing> firings(design.firingAngles.size());

    // The run-in plays the loop's last samples, so the filters arrive at sample 0 in the state
    // they have when the loop comes round again. Past the loop's end the render goes on into its
    // start again, for as far as a rising zero crossing may be sought.
    const std::size_t search = std::min(samplesFor(kZeroSearchSeconds), length);
    Signal rendered(length + search);
    double phase = 0;  // engine cycles
    std::size_t i = length - runIn;  // the loop's sample that sample k plays
    walk.moveTo(0);
    for (std::size_t k = 0; k < runIn + rendered.size(); ++k, i = i + 1 == length ? 0 : i + 1) {
        walk.moveTo(i);
        const double load = walk.load;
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
            pulses += pulseShape(since * (1 / width)) * (0.3 + 0.7 * load) * f.strength;
            if (since >= popAt && since < popAt + popWidth && f.popChance < walk.afterfire)
                pops += pulseShape((since - popAt) * (1 / popWidth)) * 2.2;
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
        if (k >= runIn) rendered[k - runIn] = out;
        phase += walk.rpm * cyclesPerRpmSample;
    }

    // One whole loop from a rising zero crossing: its last sample is the one before the
    // crossing comes round again.
    const std::size_t start = risingZeroCrossing(rendered, 0, search);
    const auto first = rendered.begin() + static_cast<std::ptrdiff_t>(start);
    return Signal(first, first + static_cast<std::ptrdiff_t>(length));
}

}  // namespace platform::synth
