#pragma once

// A combustion-engine voice: a train of exhaust pulses, one per cylinder firing, timed by the
// crankshaft as it follows a revs curve, coloured by fixed resonances (the exhaust pipe, the
// airbox, the frame) and lightly saturated. Because the pulses are timed in crank degrees, a
// higher revs gives both a higher firing rate and shorter, brighter pulses, as a real engine does.

#include <cstdint>
#include <vector>

#include "platform/media/synth.h"

namespace platform::synth {

// Where the engine is at `seconds`: crankshaft speed, throttle, and the chance per firing of an
// afterfire pop in the exhaust (the crackle of a closed throttle at high revs).
struct RevsPoint {
    double seconds;
    double rpm;
    double load;            // 0 closed throttle .. 1 wide open: pulse strength and brightness
    double afterfire = 0;   // 0..1
};

struct EngineDesign {
    struct Resonance {
        double hz;
        double q;
        double gain;
        bool brightens = false;  // weighted by the throttle: opens up under load
    };
    // Firing angles in degrees of the 720° four-stroke cycle, one per cylinder; uneven spacing
    // gives the lopsided beat of a twin.
    std::vector<double> firingAngles{0, 270};
    double pulseDegrees = 220;       // crank angle one exhaust pulse lasts
    double thump = 1;                // weight of the low-passed pulse train: the body of the sound
    double thumpHz = 160;
    std::vector<Resonance> resonances;
    double combustionNoise = 0.35;   // noise riding on each pulse, as a share of it
    double roughness = 0.2;          // cycle-to-cycle spread of pulse strength, 0..1
    double rpmWobble = 0.015;        // slow wander of the revs, as a share of the revs
    double wobbleHz = 0.9;
    double drive = 1.4;              // saturation of the summed voice
    double lowpassHz = 7000;
    std::uint64_t seed = 1;
};

// Renders the curve (points in rising time; the loop lasts until the last point) as a seamless
// loop: the revs are scaled by a hair so that a whole number of engine cycles fits the loop, the
// cycle-to-cycle variation and the noise repeat with the loop, and the filters run in from the
// loop's own end. So the last sample leads into the first exactly as any sample leads into the
// next. The loop starts on a rising zero crossing, so starting it from the beginning does not
// click. Unit gain is not implied: the caller normalizes.
Signal renderEngineLoop(const EngineDesign& design, const std::vector<RevsPoint>& curve);

// The engine cycles per second (half the crank revolutions, for a four-stroke) at `rpm`.
constexpr double engineCyclesPerSecond(double rpm) { return rpm / 120.0; }

}  // namespace platform::synth
