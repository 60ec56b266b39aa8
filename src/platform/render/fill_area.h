#pragma once

#include "platform/display/draw_list.h"

namespace platform {

// How much of the stage a draw list paints, counted as a renderer fills it: every item's whole
// quad (transparent texels included), cut by its clip planes and by the stage's edges, in stage
// pixels. Text counts by the field's estimated bounds.
double filledStageArea(const DrawItem& item, bool honourClips = true);
// The whole list's filled area over the stage's area: 1 means each stage pixel painted once on
// average. With `honourClips` false, as if nothing were cut (what the clip bands save).
double fillRatio(const DrawList& list, bool honourClips = true);

}  // namespace platform
