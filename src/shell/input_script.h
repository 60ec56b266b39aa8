#pragma once

#include <string>
#include <vector>

#include "platform/render/backend.h"

namespace game {

// Timed input for scripted runs. One event per line: `FRAME EVENT ARGS`, `#` starts a comment.
//   keydown CODE | keyup CODE | key CODE (down, then up on the next frame)
//   press X Y | release X Y | move X Y       (stage coordinates)
//   activate | deactivate | appkey back|menu
//   finger down|move|up ID X Y               (a finger of a touch screen, stage coordinates)
//   pad CONTROL VALUE                        (the stand-in controller: a button 1/0, a stick
//                                             axis -1..1, a trigger 0..1; "a", "dpleft",
//                                             "leftx", "righttrigger", ...)
//   click NAME          from FRAME on, as soon as an object of that name can be pressed and is
//                       topmost at its centre: a press and a release at its centre
//   wait FIELD=VALUE    holds the script until the state dump's FIELD has that value
// A click or a wait holds every line after it until it is done. Between two holds, events run
// by their frame numbers (lines of one frame in file order).
struct ScriptedInput {
    enum class Action { Event, Click, Wait };
    long frame = 0;  // the frame before which the line runs (frames count from 1)
    int line = 0;    // the line of the script it came from
    Action action = Action::Event;
    platform::InputEvent event;  // Event
    std::string name;            // Click: the object's name; Wait: the dump field
    std::string value;           // Wait: the value waited for
};

struct InputScript {
    std::vector<ScriptedInput> events;  // in the order they run
    std::string error;                  // "line N: ..." when the text is not a valid script

    bool ok() const { return error.empty(); }
};

// The last frame a script may name: 10 hours of 30 frames a second. Bounded so that frame
// arithmetic (a key's release on the next frame) never overflows.
constexpr long kMaxScriptFrame = 30L * 3600 * 10;
// The largest script file read, in bytes.
constexpr long kMaxScriptBytes = 16L * 1024 * 1024;

InputScript parseInputScript(const std::string& text);
// Reads a script from a regular file of at most kMaxScriptBytes; anything else (a directory, a
// device, a pipe, a larger file) is refused with the reason in `error`.
InputScript loadInputScript(const std::string& path);

}  // namespace game
