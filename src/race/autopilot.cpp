#include "race/autopilot.h"

#include <algorithm>
#include <cmath>

#include "platform/display/stage.h"
#include "race/track_codes.h"
#include "shell/game.h"

namespace game {

namespace {

constexpr int kKeyCodes[] = {37, 39, 38, 40, 32};  // left, right, up, down, space
constexpr int kHelpKey = 32;                       // space closes the first-race help

// Curve value of the code at an index, or the value in force when the digit changes nothing.
double curveAt(std::span<const int> codes, long index, double inForce) {
    return curveForDigit(codeDigit(codes, index, 0)).value_or(inForce);
}

}  // namespace

void Autopilot::hold(platform::Stage& stage, Key key, bool down) {
    if (held_[key] == down) return;
    held_[key] = down;
    if (down) stage.keyDown(kKeyCodes[key]);
    else stage.keyUp(kKeyCodes[key]);
}

void Autopilot::drive(platform::Stage& stage) {
    const Game& g = game_;
    // The first-race help stands before the race: closed with its key, as a player does.
    if (g.firstRaceHelpPanel && !helpKeyHeld_) {
        stage.keyDown(kHelpKey);
        helpKeyHeld_ = true;
        return;
    }
    if (helpKeyHeld_) {
        stage.keyUp(kHelpKey);
        helpKeyHeld_ = false;
    }
    // Menus, panels and the screens after the race are the player's.
    if (g.race.racePhase != RacePhase::Race) {
        for (int k = 0; k < KeyCount; ++k) hold(stage, static_cast<Key>(k), false);
        return;
    }
    const RiderState& r = g.rider;
    const std::span<const int> codes = g.track.trackCodes;
    const long here = codeIndexForTile(static_cast<long>(r.currentTile));

    // The bends a player sees: the code under the bike and the next two.
    const double now = curveAt(codes, here, g.road.curveValue);
    const double next = curveAt(codes, here + 1, now);
    const double after = curveAt(codes, here + 2, next);
    const double sharpest = std::max({std::abs(now), std::abs(next), std::abs(after)});

    // Speed the steering can hold through the sharpest bend ahead: the settled steering,
    // handling / 1.3, must match the curve's push, curve * speed * 15.
    const double holdable = sharpest > 0 ? r.handling / (1.3 * 15 * sharpest) * 0.95 : 10;
    const double offset = g.road.roadX - 320;  // > 0: the bike is left of the road centre
    const bool wide = std::abs(offset) > 260;
    const bool tooFast = r.speed > holdable + (wide ? -0.05 : 0.08);
    hold(stage, Accelerate, !tooFast);
    hold(stage, Brake, tooFast && r.speed > holdable + 0.1);

    // Steering: cancel the bend's push and bring the bike back to its line, which sits towards
    // the inside of the bend coming up.
    const double upcoming = std::abs(next) > std::abs(now) ? next : now;
    const double line = std::clamp(upcoming / 0.06, -1.0, 1.0) * 150;
    const double wanted = now * r.speed * 15 - (offset - line) / 600;
    const bool left = wanted > r.steerValue + 0.01;
    const bool right = wanted < r.steerValue - 0.01;
    hold(stage, Left, left);
    hold(stage, Right, right && !left);

    // Nitro on a straight with units, or to take the reset; released in between so that every
    // press is a new one.
    const bool straight = sharpest <= 0.01;
    const bool fire = g.race.resetOffered || (r.nitro > 0 && !r.nitroActive && straight && !wide);
    hold(stage, Nitro, fire && !held_[Nitro]);
}

}  // namespace game
