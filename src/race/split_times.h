#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "platform/display/clip.h"
#include "platform/display/shape.h"

namespace game {

// The times against the ghost: at each checkpoint (a quarter, half and three quarters of the way
// to the finish line, and the line itself) the difference between this race's time there and the
// best ghost's, shown under the progress bar for a while.
struct SplitTimes {
    static constexpr std::size_t kCheckpoints = 4;
    static constexpr int kShowFrames = 60;  // about two seconds
    static constexpr double kX = 320;
    static constexpr double kY = 62;

    std::array<double, kCheckpoints> strips{};                        // where each checkpoint lies
    std::array<std::optional<std::size_t>, kCheckpoints> ghostFrames{};  // the ghost's frame there
    std::size_t next = 0;                    // the next checkpoint to reach
    std::optional<double> lastSeconds;       // the last split, seconds (negative: ahead)
    std::optional<double> finishSeconds;     // the split at the finish line
    std::shared_ptr<platform::Clip> clip;    // a SplitTime in raceLayer, hidden while idle
    int framesLeft = 0;                      // frames the shown split stays up

    std::string shownText() const;
};

// A split as the HUD writes it, with its sign: "−1.24" ahead of the ghost, "+0.80" behind,
// "±0.00" level. Seconds rounded to hundredths.
std::string splitText(double seconds);
// Its colour: green ahead, red behind, white level.
platform::Rgb splitColour(double seconds);

}  // namespace game
