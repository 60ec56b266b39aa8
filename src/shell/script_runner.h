#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "platform/render/backend.h"
#include "shell/input_script.h"

namespace game {

class Game;

// Plays an input script into a run, frame by frame. Events go out when their frame has come;
// a click waits until its object can be pressed and is topmost at its centre, a wait until the
// state dump's field has its value, and both hold the lines after them meanwhile. A hold still
// pending `kHoldLimitFrames` frames after its frame came fails the run.
class ScriptRunner {
public:
    static constexpr long kHoldLimitFrames = 900;
    using Deliver = std::function<void(const platform::InputEvent&)>;

    ScriptRunner() = default;
    explicit ScriptRunner(InputScript script) : script_(std::move(script)) {}

    // Runs what is due before frame `number` (frames count from 1). False once a hold has
    // waited too long; `error` then names the script line.
    bool beforeFrame(long number, Game& game, const Deliver& deliver);

    bool finished() const { return next_ == script_.events.size(); }
    // For a run that ended after frame `lastFrame`: the line naming the hold that came due and
    // is still pending (a run that ends so has failed its script, as one held too long has);
    // empty when none is, or when the hold already failed through error().
    std::string pendingAtEnd(long lastFrame) const;
    const std::string& error() const { return error_; }

private:
    bool runClick(const ScriptedInput& line, Game& game, const Deliver& deliver);
    // "script line N: click 'NAME'" or "script line N: wait 'FIELD=VALUE'".
    static std::string describe(const ScriptedInput& hold);

    InputScript script_;
    std::size_t next_ = 0;
    long heldSince_ = 0;  // the frame the pending hold first came due; 0 when none is pending
    std::string error_;
};

}  // namespace game
