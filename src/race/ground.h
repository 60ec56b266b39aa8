#pragma once

#include "race/race_scene.h"

namespace game {

// How far the ground reaches under the background's edges, in background units: the edges'
// filtered pixels are partly clear, so what lies beneath them must be the ground, as ever.
inline constexpr double kGroundUnderEdges = 4;

// Lays the ground shape around the background copies where they stand now: the base colour
// above the background's top edge, the ground colour beside, below and under the seam between
// the two copies; nothing under the opaque background itself, which hides it anyway. Together
// with the background they paint every pixel of the stage, whatever the camera's bank, so the
// window need not be cleared first. Allocates nothing once the shape has held its rects.
void layGround(RaceScene& scene);

// Puts the first background copy at (bx, by) and keeps the second beside it whenever an edge of the
// first is inside `visible` (the part of the stage shown), with 2 pixels of overlap; once the
// first has gone far enough out it takes the second's place. Then lays the ground around them.
void placeBackgroundCopies(RaceScene& scene, const platform::Rect& visible, double bx, double by);

}  // namespace game
