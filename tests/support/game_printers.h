#pragma once

#include <ostream>

#include "race/race_state.h"
#include "shell/screen.h"

namespace game {

// Test failures show a phase or a screen by its state-dump name.
inline void PrintTo(RacePhase phase, std::ostream* out) { *out << '"' << racePhaseName(phase) << '"'; }
inline void PrintTo(Screen screen, std::ostream* out) { *out << '"' << screenName(screen) << '"'; }

}  // namespace game
