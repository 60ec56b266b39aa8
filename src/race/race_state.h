#pragma once

#include <array>
#include <cstddef>
#include <limits>
#include <string>
#include <string_view>

namespace game {

inline constexpr int kRivalCount = 9;
// The y term added per strip on the ground; more negative in the air.
inline constexpr double kBasePitch = -3;
// Screen position of the bike's rear contact point; the bike never moves sideways.
inline constexpr double kBikeX = 320;
inline constexpr double kBikeGroundY = 435;
// jumpSpeed's value while the bike is on the ground.
inline constexpr double kOnGround = 999;

// The road projection, all of it per race: every race starts from the default value. `roadX` and
// `roadSlope` persist between frames and move together, so roadSlope == 0.03 * (roadX - 320)
// always; the strip values are the walk's running values, rebuilt every frame (kept here because
// the rider's and the rivals' strip work read them).
struct RoadProjection {
    double roadX = 320;        // screen x of the road centre at the rider's strip
    double roadSlope = 0;      // x step from the first strip to the second
    double pitchValue = kBasePitch;
    double cameraY = 0;        // the nearest strip lies at y 480 + cameraY
    double curveValue = 0;     // curve of the strip being walked; kept from the previous frame

    double hillValue = 0;
    double stripX = 0;
    double stripY = 0;
    double stripScale = 4;
    double stripSlope = 0;

    // Drawing only, in stripLayer's y (the world layer's frame, so they turn with the bank), for
    // the strip at stripY: `coverLine` is the highest line the nearer strips reached, below which
    // the nearer road covers everything (the road pieces are cut there); `crestLine` is that line
    // as it stood at the last strip hidden behind a crest, below which nothing of this strip may
    // show (rivals, trails and roadside pieces are cut there). Infinite while there is none.
    double coverLine = kNoLine;
    double crestLine = kNoLine;
    static constexpr double kNoLine = std::numeric_limits<double>::infinity();

    bool operator==(const RoadProjection&) const = default;
};

// The rider's per-race part: keys, motion along and across the road, nitro, jump and engine
// state. Every race starts from the default value (race setup then sets `topSpeed` from the
// upgrades). Speeds are per frame: `speed` is shown as int(speed * 200) km/h; `topSpeed` is km/h.
struct RiderRun {
    bool keyLeft = false;
    bool keyRight = false;
    bool keyAccelerate = false;
    bool keyBrake = false;
    bool keyNitro = false;

    double speed = 0;
    double topSpeed = 150;

    double currentTile = 0;    // position along the track in tiles
    double previousTile = 0;   // floor(currentTile) at the end of the previous frame
    double steerValue = 0;     // sideways steering velocity; positive steers left
    double driftValue = 0;     // the road's sideways motion per frame, from strip 0
    int leanCounter = 0;       // -6..6, positive leans left
    double bank = 0;           // camera bank in degrees, clockwise positive, -50..50

    bool offRoad = false;
    int nitro = 0;
    int nitroMax = 30;
    bool nitroActive = false;

    double jumpSpeed = kOnGround;  // pixels per frame, negative upwards
    double jumpHeight = 0;         // accumulated climb for the camera, negative upwards
    int bounceCounter = 0;
    std::string engineSoundState = "stable_0";

    bool operator==(const RiderRun&) const = default;
};

// The part of the rider the upgrades set, at every race setup; it outlives the race. Top speeds
// are km/h.
struct RiderTuning {
    double baseTopSpeed = 150;
    double nitroMaxSpeed = 180;
    double handling = 0.3;
    double upgradeAcc = 0.7;
};

// The rider: the per-race part and the upgrades' part, each field reached by its own name.
struct RiderState : RiderRun, RiderTuning {
    RiderRun& run() { return *this; }
    const RiderRun& run() const { return *this; }
};

// Where a race stands. `None` before the first race and under the first-race help; `Start` while
// the countdown runs; `Race` from the start to the finish line; `End` and `TimeOut` while the bike
// coasts after the finish or the time limit; then `Results` or `TimeOutEnd`; `PauseExit` once the
// pause panel's exit was pressed.
enum class RacePhase { None, Start, Race, End, TimeOut, TimeOutEnd, Results, PauseExit };

// The phase's name in the state dump and in scripts' wait lines.
constexpr std::string_view racePhaseName(RacePhase phase) {
    constexpr std::array<std::string_view, 8> kNames = {"", "start", "race", "end", "timeOut", "timeOut_end", "results", "pauseExit"};
    return kNames[static_cast<std::size_t>(phase)];
}

// Race-wide values of the frame loop.
struct RaceState {
    RacePhase racePhase = RacePhase::None;
    int drawDistance = 160;      // strips drawn this frame
    int detailLevel = 4;         // 1..4, the detail option
    int blinkCounter = 1;        // 1..4, cycles every frame
    int racePosition = kRivalCount + 1;
    int comboCount = 0;
    bool resetOffered = false;
    bool finishTriggered = false;
};

// The counters of the race in progress, scored at the results.
struct RaceStats {
    int overtakeScore = 0;
    int topSpeedScore = 0;
    int crashes = 0;
    int penalties = 0;
    // Counted for the achievements and the records.
    int overtakes = 0;              // 1 per overtake
    int bestCombo = 0;              // the highest comboCount reached
    int topSpeedRun = 0;            // whole seconds of the run at top speed going on now
    int longestTopSpeedRun = 0;     // the longest such run, s
    bool topSpeedReached = false;   // true once the top speed was reached
};

// Take-off speed (pixels per frame, negative upwards) of a jump over a crest, for the drop d between
// the hill digit one frame ago and the hill digit now (both as numbers).
double takeOffSpeedForDrop(int drop);

// Lean pose label of the bike's art for a lean counter of -6..6 (positive leans left).
std::string_view leanLabel(int leanCounter);

// Strips drawn for a detail level: 130, 140, 150, 160 for levels 1 to 4 (clamped).
int drawDistanceForDetail(int detailLevel);

}  // namespace game
