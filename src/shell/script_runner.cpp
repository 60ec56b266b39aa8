/*
 * Before each frame, the script is worked through from the first line not yet done. Lines whose
 * frame has come are carried out in order, and the first that cannot be done yet ends the pass, to
 * be tried again from the same place at the next call. Pointer input reaches the game only through
 * the caller's deliver function, while waits compare a state field as text.
 */
#include "shell/script_runner.h"

#include "platform/display/pressables.h"
#include "platform/text/quote_for_line.h"
#include "shell/game.h"

namespace game {

bool ScriptRunner::runClick(const ScriptedInput& line, Game& game, const Deliver& deliver) {
    platform::Stage& stage = game.runtime().stage();
    for (const platform::Pressable& p : platform::findPressables(stage)) {
        // A matching name is not enough: a namesake that is covered at its centre is passed over,
        // and the search goes on to the next.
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

std::string ScriptRunner::describe(const ScriptedInput& hold) {
    const bool click = hold.action == ScriptedInput::Action::Click;
    return "script line " + std::to_string(hold.line) + ": " + (click ? "click " : "wait ") +
           platform::quoteForLine(click ? hold.name : hold.name + "=" + hold.value);
}

std::string ScriptRunner::pendingAtEnd(long lastFrame) const {
    if (!error_.empty() || heldSince_ == 0 || next_ >= script_.events.size()) return "";
    return describe(script_.events[next_]) + " still pending when the run ended at frame " + std::to_string(lastFrame);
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
            // Zero can mean "no hold" because frames count from 1. A hold first tried before frame
            // 100 fails at frame 1000.
            if (heldSince_ == 0) heldSince_ = number;
            if (number - heldSince_ >= kHoldLimitFrames) {
                error_ = describe(line) + " still pending after " + std::to_string(kHoldLimitFrames) + " frames";
                return false;
            }
            break;
        }
        // Cleared for each line done, so the next hold gets the full limit.
        heldSince_ = 0;
        ++next_;
    }
    return true;
}

}  // namespace game
