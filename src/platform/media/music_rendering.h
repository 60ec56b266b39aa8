#pragma once

#include <string>

namespace platform {

// The file the build renders a MIDI piece into, beside it: "dir/Piece.mid" -> "dir/Piece.ogg",
// played through the same soundfont at the gain the synthesizer plays at full music volume.
// Empty for a path that is no MIDI file.
std::string musicRenderingOf(const std::string& path);

}  // namespace platform
