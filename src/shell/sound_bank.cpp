#include "shell/sound_bank.h"

#include <array>
#include <cmath>
#include <algorithm>
#include <filesystem>

#include "platform/media/engine_voice.h"

namespace game {

namespace {

using platform::synth::Biquad;
using platform::synth::EngineDesign;
using platform::synth::kPi;
using platform::synth::kSampleRate;
using platform::synth::Noise;
using platform::synth::Oscillator;
using platform::synth::RevsPoint;
using platform::synth::samplesFor;
using platform::synth::Signal;
using platform::synth::SweepFilter;
using platform::synth::Wave;

double timeOf(std::size_t sample) { return static_cast<double>(sample) / kSampleRate; }

// --- building blocks ------------------------------------------------------------------------------

// A sine that starts at `at` seconds and glides from `fromHz` towards `toHz` (time constant
// `glideTau`) while it dies away (time constant `decayTau`), after a 2 ms attack.
void addFallingSine(Signal& s, double at, double fromHz, double toHz, double glideTau, double decayTau, double gain) {
    Oscillator osc(Wave::Sine);
    const double glideStep = std::exp(-1.0 / (glideTau * kSampleRate));
    const double decayStep = std::exp(-1.0 / (decayTau * kSampleRate));
    double glide = 1;  // exp(-t / glideTau)
    double level = gain;
    const std::size_t begin = samplesFor(at);
    // Until it has died away to -80 dB.
    const std::size_t end = std::min(s.size(), begin + samplesFor(decayTau * 9.2));
    for (std::size_t i = begin; i < end; ++i) {
        const double attack = std::min(1.0, timeOf(i - begin) / 0.002);
        s[i] += static_cast<float>(attack * level * osc.next(toHz + (fromHz - toHz) * glide));
        glide *= glideStep;
        level *= decayStep;
    }
}

// A struck bell or metal part: partials at `ratios` of `baseHz`, each dying away on its own, the
// higher ones faster.
struct Partial {
    double ratio, gain, decayTau;
};
template <std::size_t N>
void addStrike(Signal& s, double at, double baseHz, const std::array<Partial, N>& partials, double gain) {
    for (const Partial& p : partials) addFallingSine(s, at, baseHz * p.ratio, baseHz * p.ratio, 1, p.decayTau, gain * p.gain);
}

// A burst of noise through a band-pass at `hz`, with a 1 ms attack and an exponential decay.
void addNoiseBurst(Signal& s, double at, double hz, double q, double decayTau, double gain, std::uint32_t seed) {
    Noise noise(seed);
    Biquad band = Biquad::bandpass(hz, q);
    for (std::size_t i = samplesFor(at); i < s.size(); ++i) {
        const double t = timeOf(i) - at;
        if (t > decayTau * 9) break;
        const double attack = std::min(1.0, t / 0.001);
        s[i] += static_cast<float>(gain * attack * std::exp(-t / decayTau) * band.process(noise.next()));
    }
}

// A note of a soft synth voice: a triangle with a touch of sine an octave up.
void addChimeNote(Signal& s, double at, double hz, double decayTau, double gain) {
    Oscillator body(Wave::Triangle);
    Oscillator octave(Wave::Sine);
    for (std::size_t i = samplesFor(at); i < s.size(); ++i) {
        const double t = timeOf(i) - at;
        const double env = std::min(1.0, t / 0.003) * std::exp(-t / decayTau);
        s[i] += static_cast<float>(gain * env * (0.8 * body.next(hz) + 0.3 * octave.next(hz * 2)));
    }
}

// A held beep: a square softened by a low-pass, with clean 4 ms edges.
void addBeep(Signal& s, double at, double hz, double length, double gain) {
    Oscillator square(Wave::Square);
    Oscillator sine(Wave::Sine);
    Biquad soften = Biquad::lowpass(hz * 4, 0.7);
    const auto edges = platform::synth::Envelope::adsr(0.004, 0, 1, length - 0.004, 0.004);
    const std::size_t end = std::min(s.size(), samplesFor(at + length));
    for (std::size_t i = samplesFor(at); i < end; ++i) {
        const double tone = 0.45 * soften.process(square.next(hz)) + 0.55 * sine.next(hz);
        s[i] += static_cast<float>(gain * edges.at(timeOf(i) - at) * tone);
    }
}

// Finishes a one-shot: no offset, silence at both ends, the given peak.
Signal finishOneShot(Signal s, float peak) {
    platform::synth::removeDc(s, 15);
    platform::synth::fadeIn(s, 0.001);
    platform::synth::fadeOut(s, 0.03);
    platform::synth::normalize(s, peak);
    return s;
}

// --- the engine: a parallel twin with a 270° crank, burbly at idle and hard-edged at high revs -----

EngineDesign twinEngine() {
    EngineDesign d;
    d.firingAngles = {0, 270};
    d.pulseDegrees = 200;
    d.thump = 0.9;
    d.thumpHz = 140;
    d.resonances = {
        {90, 1.4, 0.6},             // frame and crankcase
        {230, 2.6, 0.75},           // exhaust pipe
        {540, 3.0, 0.75, true},     // its first overtone
        {1350, 2.2, 0.7, true},     // rasp of the silencer
        {2300, 2.0, 0.35, true},
        {3600, 1.4, 0.2, true},     // intake roar
    };
    d.combustionNoise = 0.5;
    d.roughness = 0.22;
    d.rpmWobble = 0.012;
    d.drive = 2.4;
    d.lowpassHz = 8000;
    d.seed = 7;
    return d;
}

constexpr double kIdleRpm = 1150;
// The loudest the engine gets, at full throttle. Peaks are set with the mix in mind: the engine,
// one effect and the music together stay below full scale.
constexpr float kEnginePeak = 0.45f;

Signal engineStart() {
    // Starter motor spins the engine over its compressions, it catches with a blip, then idles.
    EngineDesign d = twinEngine();
    d.roughness = 0.3;
    Signal s = platform::synth::renderEngineLoop(d, {
        {0.00, 160, 0.12},
        {0.20, 320, 0.15},
        {1.05, 340, 0.18},
        {1.12, 900, 0.7},
        {1.38, 3700, 0.9, 0.05},
        {1.75, 2300, 0.25, 0.2},
        {2.30, 1260, 0.36},
        {3.00, kIdleRpm, 0.35},
        {7.50, kIdleRpm, 0.35},
    });
    platform::synth::normalize(s, kEnginePeak * 0.85f);

    // The starter: the whirr of its motor and gears, labouring at each compression.
    Oscillator whine(Wave::Saw);
    Oscillator hum(Wave::Square);
    Noise grit(13);
    Biquad whineBand = Biquad::bandpass(1300, 1.0);
    Biquad gritBand = Biquad::bandpass(2600, 1.8);
    Biquad humLow = Biquad::lowpass(500, 0.7);
    const double end = 1.12;
    for (std::size_t i = 0; i < samplesFor(end); ++i) {
        const double t = timeOf(i);
        const double spinUp = 1 - std::exp(-t / 0.09);
        const double compression = std::pow(0.5 + 0.5 * std::sin(2 * kPi * 5.6 * t), 3);  // 0..1
        const double speed = spinUp * (1 - 0.08 * compression);
        const double level = std::min({1.0, t / 0.02, (end - t) / 0.05}) * (1 - 0.45 * compression);
        const double v = 0.35 * whineBand.process(whine.next(1050 * speed)) +
                         0.2 * speed * gritBand.process(grit.next()) + 0.45 * humLow.process(hum.next(95 * speed));
        s[i] += static_cast<float>(0.55 * level * v);
    }
    // The solenoid's click as the starter engages.
    addNoiseBurst(s, 0.0, 2600, 2.0, 0.006, 0.25, 11);
    platform::synth::normalize(s, kEnginePeak * 0.9f);
    return s;
}

Signal engineIdle() {
    EngineDesign d = twinEngine();
    d.roughness = 0.3;
    d.rpmWobble = 0.02;
    Signal s = platform::synth::renderEngineLoop(d, {{0, kIdleRpm, 0.35}, {2.4, kIdleRpm, 0.35}});
    platform::synth::normalize(s, kEnginePeak * 0.85f);
    return s;
}

Signal engineAccel() {
    // Pulling hard through a gear, a quick shift with a crackle, and the same again: the shift is
    // where the loop comes round.
    Signal s = platform::synth::renderEngineLoop(twinEngine(), {
        {0.00, 7000, 1.0},
        {0.90, 8900, 1.0},
        {2.10, 10900, 1.0},
        {3.05, 11800, 1.0},
        {3.10, 11900, 0.15, 0.35},
        {3.30, 7200, 0.25, 0.2},
        {3.40, 7000, 1.0},
    });
    platform::synth::normalize(s, kEnginePeak);
    return s;
}

Signal engineDecel() {
    // Throttle shut at high revs: the revs fall with exhaust crackle over 3.6 s (the finish starts
    // this sound up to 3.6 s in, by how slow the rider is), settle into a low idling rumble, and
    // blip back up to where the loop began.
    EngineDesign d = twinEngine();
    d.roughness = 0.28;
    Signal s = platform::synth::renderEngineLoop(d, {
        {0.00, 9400, 0.22, 0.12},
        {0.60, 8200, 0.14, 0.3},
        {1.80, 5600, 0.12, 0.25},
        {3.00, 2900, 0.14, 0.08},
        {3.60, 1700, 0.2},
        {4.20, 1200, 0.33},
        {5.60, kIdleRpm, 0.35},
        {5.75, kIdleRpm, 0.45},
        {6.00, 9400, 0.3, 0.05},
    });
    platform::synth::normalize(s, kEnginePeak * 0.9f);
    return s;
}

// --- effects --------------------------------------------------------------------------------------

Signal crash() {
    Signal s(samplesFor(1.3), 0.0f);
    // The thud of the bike going down.
    addFallingSine(s, 0.0, 120, 38, 0.08, 0.16, 1.0);
    addNoiseBurst(s, 0.0, 260, 0.9, 0.07, 1.4, 21);
    // The clang of the frame: inharmonic partials that ring and die.
    addStrike(s, 0.01, 410,
              std::array<Partial, 6>{{{1.0, 0.5, 0.30}, {1.53, 0.4, 0.22}, {2.47, 0.35, 0.18}, {3.61, 0.3, 0.12},
                                      {5.12, 0.2, 0.09}, {6.93, 0.15, 0.07}}},
              0.55);
    addStrike(s, 0.34, 530, std::array<Partial, 3>{{{1.0, 0.4, 0.12}, {2.76, 0.3, 0.08}, {5.4, 0.2, 0.05}}}, 0.35);
    // The scrape along the tarmac: band-passed noise that judders as the bike slides, and grit.
    Noise noise(23);
    Noise judder(29);
    SweepFilter scrape;
    Biquad grit = Biquad::highpass(4200, 0.7);
    Biquad judderSmooth = Biquad::lowpass(28, 0.7);
    for (std::size_t i = samplesFor(0.04); i < s.size(); ++i) {
        const double t = timeOf(i);
        const double env = std::min(1.0, (t - 0.04) / 0.05) * std::exp(-(t - 0.04) / 0.45);
        const double rough = 0.55 + 0.9 * std::abs(judderSmooth.process(judder.next() * 4));
        const float n = noise.next();
        const double band = scrape.process(n, 2600 - 1300 * (t / 1.3), 4.5).band;
        s[i] += static_cast<float>(env * rough * (0.9 * band + 0.25 * grit.process(n)));
    }
    // Bits of fairing and gravel.
    Noise scatter(31);
    for (int k = 0; k < 9; ++k)
        addNoiseBurst(s, 0.18 + scatter.uniform() * 0.75, 1800 + scatter.uniform() * 3500, 3, 0.008, 0.4, 40 + static_cast<std::uint32_t>(k));
    return finishOneShot(std::move(s), 0.6f);
}

Signal landing() {
    Signal s(samplesFor(0.45), 0.0f);
    addFallingSine(s, 0.0, 92, 48, 0.06, 0.09, 1.0);       // the tyre and the rider's weight
    addFallingSine(s, 0.012, 150, 130, 0.1, 0.05, 0.35);   // the fork bottoming
    addNoiseBurst(s, 0.0, 320, 0.8, 0.035, 1.1, 51);       // the impact
    addNoiseBurst(s, 0.004, 1500, 1.5, 0.03, 0.18, 53);    // the tyre's squish
    addFallingSine(s, 0.02, 920, 900, 1, 0.025, 0.08);     // a clunk of metal
    return finishOneShot(std::move(s), 0.5f);
}

Signal whoosh() {
    const double length = 0.75;
    Signal s(samplesFor(length), 0.0f);
    Noise noise(61);
    SweepFilter air;
    Biquad body = Biquad::lowpass(240, 0.7);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = timeOf(i);
        const double u = t / length;
        // Swells to its loudest a third of the way in, as the air rushes past.
        const double env = std::pow(std::sin(kPi * std::pow(u, 0.7)), 2);
        const double cutoff = 350 + 2200 * std::pow(std::sin(kPi * std::min(1.0, u * 1.15)), 1.5);
        const float n = noise.next();
        s[i] = static_cast<float>(env * (air.process(n, cutoff, 1.3).band + 0.5 * body.process(n)));
    }
    return finishOneShot(std::move(s), 0.45f);
}

Signal nitro() {
    const double length = 1.6;
    Signal s(samplesFor(length), 0.0f);
    // Ignition: a pop and a low kick.
    addFallingSine(s, 0.0, 140, 55, 0.05, 0.08, 0.7);
    addNoiseBurst(s, 0.0, 900, 0.8, 0.02, 1.0, 71);
    // The jet: noise whose low-pass throws open at once and closes slowly; a turbine whine rising.
    Noise noise(73);
    SweepFilter jet;
    Biquad roar = Biquad::bandpass(700, 0.9);
    Oscillator whine(Wave::Sine);
    Noise crackle(79);
    double pop = 0;
    const double popFade = std::exp(-1 / (0.0015 * kSampleRate));
    const platform::synth::Envelope level{{0, 0}, {0.04, 1}, {1.0, 1}, {1.25, 0.3}, {length, 0}};
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = timeOf(i);
        const double env = level.at(t);
        const double cutoff = 300 + 5200 * (1 - std::exp(-t / 0.08)) * (t < 0.3 ? 1.0 : std::exp(-(t - 0.3) / 1.2));
        const float n = noise.next();
        const double air = jet.process(n, cutoff, 0.9).low + 0.6 * roar.process(n);
        const double whineHz = 600 + 1700 * (1 - std::exp(-t / 0.5));
        // Crackle: now and then the flame pops, a burst that dies within a few milliseconds.
        if (crackle.uniform() < 0.0009 * env) pop = 2.5;
        pop *= popFade;
        s[i] += static_cast<float>(env * (air * (1 + pop) + 0.1 * whine.next(whineHz) * std::min(1.0, t / 0.15)));
    }
    return finishOneShot(std::move(s), 0.5f);
}

Signal pickup() {
    // A short, bright two-note chime, E6 then B6: pickups come in rows of ten a few frames apart,
    // so each must be over before it can pile up on the next.
    Signal s(samplesFor(0.25), 0.0f);
    const std::array<Partial, 4> bell{{{1.0, 1.0, 0.07}, {2.0, 0.3, 0.05}, {3.0, 0.12, 0.035}, {4.17, 0.1, 0.025}}};
    addStrike(s, 0.0, 1318.5, bell, 0.45);
    addStrike(s, 0.035, 1975.5, bell, 0.5);
    addNoiseBurst(s, 0.0, 8000, 2, 0.02, 0.12, 81);  // sparkle
    return finishOneShot(std::move(s), 0.38f);
}

Signal countdownBeep() {
    // The whole start sequence in one cue, on the countdown's 1 s ticks: three beeps for 3, 2, 1
    // and a long high one for the start.
    Signal s(samplesFor(3.65), 0.0f);
    for (int k = 0; k < 3; ++k) addBeep(s, k, 660, 0.22, 0.8);
    addBeep(s, 3.0, 1320, 0.55, 0.8);
    return finishOneShot(std::move(s), 0.38f);
}

Signal click() {
    Signal s(samplesFor(0.08), 0.0f);
    addFallingSine(s, 0.0, 2300, 2200, 1, 0.012, 0.7);
    addNoiseBurst(s, 0.0, 5000, 1.2, 0.004, 0.6, 91);
    return finishOneShot(std::move(s), 0.38f);
}

Signal confirm() {
    Signal s(samplesFor(0.42), 0.0f);
    addChimeNote(s, 0.0, 1046.5, 0.1, 0.8);   // C6
    addChimeNote(s, 0.09, 1568.0, 0.13, 0.9);  // G6
    return finishOneShot(std::move(s), 0.42f);
}

Signal deny() {
    Signal s(samplesFor(0.38), 0.0f);
    // Two low, buzzing notes falling a third: a soft "uh-uh".
    for (const auto& [at, hz] : std::array<std::pair<double, double>, 2>{{{0.0, 233.1}, {0.14, 185.0}}}) {
        addBeep(s, at, hz, 0.13, 0.6);
        addBeep(s, at, hz * 1.007, 0.13, 0.4);
    }
    Biquad soften = Biquad::lowpass(1800, 0.7);
    for (float& v : s) v = soften.process(v);
    return finishOneShot(std::move(s), 0.38f);
}

constexpr std::array kCues{
    SoundCue{"MenuMusic", CueKind::Music, 0, "MenuMusic.mid", nullptr},
    SoundCue{"RaceMusic", CueKind::Music, 0, "RaceMusic.mid", nullptr},
    SoundCue{"EngineStartSound", CueKind::Loop, 7.5, "", &engineStart},
    SoundCue{"EngineIdleSound", CueKind::Loop, 2.4, "", &engineIdle},
    SoundCue{"EngineAccelSound", CueKind::Loop, 3.4, "", &engineAccel},
    SoundCue{"EngineDecelSound", CueKind::Loop, 6.0, "", &engineDecel},
    SoundCue{"CountdownBeep", CueKind::OneShot, 3.65, "", &countdownBeep},
    SoundCue{"NitroSound", CueKind::OneShot, 1.6, "", &nitro},
    SoundCue{"WhooshSound", CueKind::OneShot, 0.75, "", &whoosh},
    SoundCue{"LandingSound", CueKind::OneShot, 0.45, "", &landing},
    SoundCue{"CrashSound", CueKind::OneShot, 1.3, "", &crash},
    SoundCue{"PickupSound", CueKind::OneShot, 0.25, "", &pickup},
    SoundCue{"ClickSound", CueKind::OneShot, 0.08, "", &click},
    SoundCue{"ConfirmSound", CueKind::OneShot, 0.42, "", &confirm},
    SoundCue{"DenySound", CueKind::OneShot, 0.38, "", &deny},
};

}  // namespace

std::span<const SoundCue> soundCues() { return kCues; }

const SoundCue* findSoundCue(std::string_view name) {
    for (const SoundCue& cue : kCues)
        if (cue.name == name) return &cue;
    return nullptr;
}

std::vector<std::int16_t> renderCue(std::string_view name) {
    const SoundCue* cue = findSoundCue(name);
    if (!cue || !cue->render) return {};
    return platform::synth::toPcm16(cue->render());
}

platform::SoundSet buildSoundBank(const std::string& soundDir, SoundParts parts) {
    platform::SoundSet set;
    if (parts == SoundParts::None) return set;
    for (const SoundCue& cue : kCues) {
        if (cue.kind == CueKind::Music)
            set.musicFiles.emplace(cue.name, (std::filesystem::path(soundDir) / cue.file).string());
        else
            set.effects.emplace(cue.name, renderCue(cue.name));
    }
    return set;
}

void queueSoundLoading(platform::PackageLoader& loader, platform::AudioDevice& audio, const std::string& soundDir,
                       FirstScreen first) {
    std::vector<const SoundCue*> cues;
    for (const SoundCue& cue : kCues) cues.push_back(&cue);
    std::stable_partition(cues.begin(), cues.end(), [](const SoundCue* c) { return c->name == kMenuMusic; });
    for (const SoundCue* cue : cues) {
        const std::string what = "sound " + std::string(cue->name);
        if (cue->kind == CueKind::Music) {
            const std::string path = (std::filesystem::path(soundDir) / cue->file).string();
            if (cue->name != kMenuMusic || first != FirstScreen::Menus) {
                audio.registerMusic(cue->name, path);
                continue;
            }
            std::error_code ec;
            const auto bytes = std::filesystem::file_size(path, ec);
            loader.add(what, ec ? 0 : bytes, [&audio, name = cue->name, path] { audio.addMusic(name, path); });
        } else {
            const auto bytes = static_cast<std::uint64_t>(cue->seconds * 44100 * 2);
            loader.add(what, bytes, [&audio, name = cue->name] { audio.addEffect(name, renderCue(name)); });
        }
    }
}

}  // namespace game
