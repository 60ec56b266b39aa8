#pragma once

#include <string>
#include <vector>

#include "platform/backend/backend.h"

namespace game {

// Timed input for scripted runs. One event per line: `FRAME EVENT ARGS`, `#` starts a comment.
//   keydown CODE | keyup CODE | key CODE (down, then up on the next frame)
//   press X Y | release X Y | move X Y       (stage coordinates)
//   activate | deactivate | appkey back|menu
//   finger down|move|up ID X Y               (a finger of a touch screen, stage coordinates)
//   pad CONTROL VALUE                        (the stand-in controller: a button 1/0, a stick
//                                             axis -1..1, a trigger 0..1; "a", "dpleft",
//                                             "leftx", "righttrigger", ...)
struct ScriptedInput {
    long frame = 0;  // the frame before which the event is delivered (frames count from 1)
    platform::InputEvent event;
};

struct InputScript {
    std::vector<ScriptedInput> events;  // sorted by frame, in file order within a frame
    std::string error;                  // "line N: ..." when the text is not a valid script

    bool ok() const { return error.empty(); }
};

InputScript parseInputScript(const std::string& text);
InputScript loadInputScript(const std::string& path);

}  // namespace game
