#include "shell/input_script.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace game {

namespace {

using platform::InputEvent;

bool readNumber(std::istringstream& in, double& out) { return static_cast<bool>(in >> out); }

}  // namespace

InputScript parseInputScript(const std::string& text) {
    InputScript script;
    std::istringstream lines(text);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        if (const auto hash = line.find('#'); hash != std::string::npos) line.resize(hash);
        std::istringstream in(line);
        long frame = 0;
        std::string verb;
        if (!(in >> frame)) {
            if (line.find_first_not_of(" \t\r") == std::string::npos) continue;  // blank line
            script.error = "line " + std::to_string(number) + ": expected a frame number";
            return script;
        }
        auto fail = [&](const std::string& why) {
            script.error = "line " + std::to_string(number) + ": " + why;
            return script;
        };
        if (frame < 0) return fail("frame must not be negative");
        if (!(in >> verb)) return fail("missing event");

        InputEvent e;
        if (verb == "keydown" || verb == "keyup" || verb == "key") {
            double code = 0;
            if (!readNumber(in, code) || code < 0 || code > 255 || code != static_cast<int>(code))
                return fail("expected a key code 0-255");
            e.kind = verb == "keyup" ? InputEvent::Kind::KeyUp : InputEvent::Kind::KeyDown;
            e.keyCode = static_cast<int>(code);
            script.events.push_back({frame, e});
            if (verb == "key") {
                e.kind = InputEvent::Kind::KeyUp;
                script.events.push_back({frame + 1, e});
            }
        } else if (verb == "press" || verb == "release" || verb == "move") {
            if (!readNumber(in, e.stage.x) || !readNumber(in, e.stage.y)) return fail("expected X Y");
            e.kind = verb == "press"     ? InputEvent::Kind::PointerDown
                     : verb == "release" ? InputEvent::Kind::PointerUp
                                         : InputEvent::Kind::PointerMove;
            script.events.push_back({frame, e});
        } else if (verb == "activate" || verb == "deactivate") {
            e.kind = verb == "activate" ? InputEvent::Kind::Activate : InputEvent::Kind::Deactivate;
            script.events.push_back({frame, e});
        } else if (verb == "appkey") {
            std::string which;
            in >> which;
            if (which != "back" && which != "menu") return fail("appkey takes back or menu");
            e.kind = InputEvent::Kind::AppKey;
            e.appKey = which == "back" ? platform::AppKey::Back : platform::AppKey::Menu;
            script.events.push_back({frame, e});
        } else {
            return fail("unknown event '" + verb + "'");
        }
        std::string extra;
        if (in >> extra) return fail("unexpected '" + extra + "'");
    }
    std::stable_sort(script.events.begin(), script.events.end(),
                     [](const ScriptedInput& a, const ScriptedInput& b) { return a.frame < b.frame; });
    return script;
}

InputScript loadInputScript(const std::string& path) {
    std::ifstream file(path);
    if (!file) {
        InputScript s;
        s.error = "cannot read script '" + path + "'";
        return s;
    }
    std::ostringstream text;
    text << file.rdbuf();
    return parseInputScript(text.str());
}

}  // namespace game
