#include "shell/script_runner.h"

#include "platform/display/pressables.h"
#include "platform/text/quote_for_line.h"
#include "shell/game.h"

namespace game {

bool ScriptRunner::runClick(const ScriptedInput& line, Game& game, const Deliver& deliver) {
    platform::Stage& stage = game.runtime().stage();
    for (const platform::Pressable& p : platform::findPressables(stage)) {
        if (p.name != line.name || !platform::topmostAtCentre(stage, *p.object)) continue;
        platform::InputEvent e;
        e.stage = {p.rect.x + p.rect.width / 2, p.rect.y + p.rect.height / 2};
        e.kind = platform::InputEvent::Kind::PointerDown;
        deliver(e);
        e.kind = platform::InputEvent::Kind::PointerUp;
        deliver(e);
        return true;
    }
    return false;
}

bool ScriptRunner::beforeFrame(long number, Game& game, const Deliver& deliver) {
    if (!error_.empty()) return false;
    while (next_ < script_.events.size()) {
        const ScriptedInput& line = script_.events[next_];
        if (line.frame > number) break;
        bool done = true;
        switch (line.action) {
            case ScriptedInput::Action::Event: deliver(line.event); break;
            case ScriptedInput::Action::Click: done = runClick(line, game, deliver); break;
            case ScriptedInput::Action::Wait: done = game.stateField(line.name) == line.value; break;
        }
        if (!done) {
            if (heldSince_ == 0) heldSince_ = number;
            if (number - heldSince_ >= kHoldLimitFrames) {
                const char* what = line.action == ScriptedInput::Action::Click ? "click " : "wait ";
                const std::string subject = line.action == ScriptedInput::Action::Click ? line.name : line.name + "=" + line.value;
                error_ = "script line " + std::to_string(line.line) + ": " + what + platform::quoteForLine(subject) + " still pending after " +
                         std::to_string(kHoldLimitFrames) + " frames";
                return false;
            }
            break;
        }
        heldSince_ = 0;
        ++next_;
    }
    return true;
}

}  // namespace game
