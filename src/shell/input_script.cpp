/*
 * Turns a text script into an ordered list of timed input events, or into an error message that
 * names the reason. loadInputScript checks and reads the file, then passes its whole text to
 * parseInputScript, which handles one line at a time and stops at the first bad one. Events are
 * collected in file order and sorted by frame only at the end, between holds. A failed result may
 * still carry the events parsed before the error, so callers must check ok() before using the
 * list.
 */
#include "shell/input_script.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sstream>
#include <string_view>

#include "platform/text/quote_for_line.h"

namespace game {

namespace {

using platform::InputEvent;

bool readNumber(std::istringstream& in, double& out) { return static_cast<bool>(in >> out); }

}  // namespace

InputScript parseInputScript(const std::string& text) {
    InputScript script;
    // A UTF-8 byte-order mark (some editors write one) is no part of the first line.
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    std::istringstream lines(text.starts_with(kByteOrderMark) ? text.substr(kByteOrderMark.size()) : text);
    std::string line;
    // Blank and comment lines are counted too, so the number in an error matches the line in the
    // file.
    for (int number = 1; std::getline(lines, line); ++number) {
        // Cutting at the first # happens before any parsing, so neither an object name nor a
        // waited value can contain that character.
        if (const auto hash = line.find('#'); hash != std::string::npos) line.resize(hash);
        std::istringstream in(line);
        long frame = 0;
        std::string verb;
        // A number too large for long also fails to read and ends up here, as does a line that
        // starts with a word.
        if (!(in >> frame)) {
            if (line.find_first_not_of(" \t\r") == std::string::npos) continue;  // blank line
            script.error = "line " + std::to_string(number) + ": expected a frame number";
            return script;
        }
        // Adds a plain input event; the action stays at its default, Event. Clicks and waits push
        // their own entry instead, because they carry a name rather than an input event.
        auto push = [&](long at, const InputEvent& event) {
            ScriptedInput input;
            input.frame = at;
            input.line = number;
            input.event = event;
            script.events.push_back(input);
        };
        auto fail = [&](const std::string& why) {
            script.error = "line " + std::to_string(number) + ": " + why;
            return script;
        };
        if (frame < 0) return fail("frame must not be negative");
        // This bounds only the written frame; the release made by `key` may land one frame past
        // it.
        if (frame > kMaxScriptFrame)
            return fail("frame " + std::to_string(frame) + " is past the last one a script may use, " +
                        std::to_string(kMaxScriptFrame) + " (10 hours)");
        if (!(in >> verb)) return fail("missing event");

        InputEvent e;
        ScriptedInput entry;
        entry.frame = frame;
        entry.line = number;
        if (verb == "click") {
            entry.action = ScriptedInput::Action::Click;
            if (!(in >> entry.name)) return fail("click takes the name of an object");
            script.events.push_back(entry);
        } else if (verb == "wait") {
            std::string condition;
            // The condition is a single word split at its first equals sign: `a=b=c` waits for
            // field a to have the value b=c. The value may be empty, the field name may not.
            const auto equals = (in >> condition) ? condition.find('=') : std::string::npos;
            if (equals == std::string::npos || equals == 0) return fail("wait takes FIELD=VALUE");
            entry.action = ScriptedInput::Action::Wait;
            entry.name = condition.substr(0, equals);
            entry.value = condition.substr(equals + 1);
            script.events.push_back(entry);
        } else if (verb == "keydown" || verb == "keyup" || verb == "key") {
            double code = 0;
            // The range is tested before the cast, since converting a double that does not fit an
            // int is undefined. The last comparison turns away fractions such as 32.5.
            if (!readNumber(in, code) || code < 0 || code > 255 || code != static_cast<int>(code))
                return fail("expected a key code 0-255");
            e.kind = verb == "keyup" ? InputEvent::Kind::KeyUp : InputEvent::Kind::KeyDown;
            e.keyCode = static_cast<int>(code);
            push(frame, e);
            // The release is stored right behind the press although it belongs to the next frame;
            // the sort at the end moves it past later lines of the same frame.
            if (verb == "key") {
                e.kind = InputEvent::Kind::KeyUp;
                push(frame + 1, e);
            }
        } else if (verb == "press" || verb == "release" || verb == "move") {
            if (!readNumber(in, e.stage.x) || !readNumber(in, e.stage.y)) return fail("expected X Y");
            e.kind = verb == "press"     ? InputEvent::Kind::PointerDown
                     : verb == "release" ? InputEvent::Kind::PointerUp
                                         : InputEvent::Kind::PointerMove;
            push(frame, e);
        } else if (verb == "activate" || verb == "deactivate") {
            e.kind = verb == "activate" ? InputEvent::Kind::Activate : InputEvent::Kind::Deactivate;
            push(frame, e);
        } else if (verb == "appkey") {
            std::string which;
            in >> which;
            if (which != "back" && which != "menu") return fail("appkey takes back or menu");
            e.kind = InputEvent::Kind::AppKey;
            e.appKey = which == "back" ? platform::AppKey::Back : platform::AppKey::Menu;
            push(frame, e);
        } else if (verb == "finger") {
            std::string action;
            double id = 0;
            in >> action;
            if (action != "down" && action != "move" && action != "up") return fail("finger takes down, move or up");
            // As with key codes, the range comes before the cast, and the ID must be a whole
            // number.
            if (!readNumber(in, id) || id < 0 || id > 1e9 || id != static_cast<long>(id)) return fail("expected a finger ID 0-1000000000");
            if (!readNumber(in, e.stage.x) || !readNumber(in, e.stage.y)) return fail("expected ID X Y");
            e.kind = action == "down" ? InputEvent::Kind::FingerDown
                     : action == "up" ? InputEvent::Kind::FingerUp
                                      : InputEvent::Kind::FingerMove;
            e.fingerId = static_cast<std::int64_t>(id);
            push(frame, e);
        } else if (verb == "pad") {
            std::string name;
            in >> name;
            const auto control = platform::padControlFromName(name);
            if (!control) return fail("unknown controller button or axis '" + name + "'");
            if (!readNumber(in, e.padValue)) return fail("expected a value");
            // Triggers rest at 0 and have no negative half, so they need a narrower range than the
            // stick axes.
            const bool trigger = control->isAxis && (control->index == static_cast<int>(platform::PadAxis::TriggerLeft) ||
                                                     control->index == static_cast<int>(platform::PadAxis::TriggerRight));
            if (!control->isAxis && e.padValue != 0 && e.padValue != 1) return fail("a button takes 1 or 0");
            if (control->isAxis && !(e.padValue >= (trigger ? 0 : -1) && e.padValue <= 1))
                return fail(trigger ? "a trigger takes 0..1" : "a stick axis takes -1..1");
            e.kind = InputEvent::Kind::ScriptedPad;
            e.padControl = *control;
            push(frame, e);
        } else {
            return fail("unknown event " + platform::quoteForLine(verb));
        }
        // Leftover words make the line an error, so `10 press 5 6 7` is refused instead of losing
        // the 7.
        std::string extra;
        if (in >> extra) return fail("unexpected " + platform::quoteForLine(extra));
    }
    // Events between two holds run by frame; a hold keeps its place.
    auto segment = script.events.begin();
    // Each pass sorts the events up to the next click or wait, then steps over that hold. Sorting
    // across a hold would let a later line run before the thing it has to wait for.
    while (segment != script.events.end()) {
        const auto hold = std::find_if(segment, script.events.end(),
                                       [](const ScriptedInput& s) { return s.action != ScriptedInput::Action::Event; });
        // The sort has to be stable to keep lines of one frame in file order. With `10 key 32`
        // followed by `10 keydown 37`, the list becomes 32 down at 10, 37 down at 10, 32 up at 11.
        std::stable_sort(segment, hold, [](const ScriptedInput& a, const ScriptedInput& b) { return a.frame < b.frame; });
        segment = hold == script.events.end() ? hold : hold + 1;
    }
    return script;
}

InputScript loadInputScript(const std::string& path) {
    InputScript script;
    const auto refuse = [&](const std::string& why) {
        script.error = why;
        return script;
    };
    // Non-blocking, so that opening a pipe with no writer does not wait; only regular files are
    // read, so a device, a directory or a pipe never gets that far.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return refuse(std::string("cannot open: ") + std::strerror(errno));
    // Closes the descriptor on every return below, refusals included.
    struct FileCloser {
        int fd;
        ~FileCloser() { ::close(fd); }
    } closer{fd};
    struct stat info {};
    // Asking the open descriptor rather than the path means the checks apply to the very file that
    // is read.
    if (::fstat(fd, &info) != 0) return refuse(std::string("cannot read: ") + std::strerror(errno));
    if (S_ISDIR(info.st_mode)) return refuse("is a directory, not a script file");
    if (!S_ISREG(info.st_mode)) return refuse("is not a regular file (a device, pipe or socket)");
    if (info.st_size > kMaxScriptBytes)
        return refuse("is " + std::to_string(info.st_size) + " bytes, more than a script may be (" +
                      std::to_string(kMaxScriptBytes) + ")");

    std::string text;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0) {
            // A signal interrupted the read before any data arrived, so it is simply tried again.
            if (errno == EINTR) continue;
            return refuse(std::string("cannot read: ") + std::strerror(errno));
        }
        text.append(buffer, static_cast<std::size_t>(n));
        // The size seen earlier is only a snapshot. Checking after each block keeps the text at
        // most one buffer over the limit.
        if (text.size() > static_cast<std::size_t>(kMaxScriptBytes))  // it grew while being read
            return refuse("is more than a script may be (" + std::to_string(kMaxScriptBytes) + " bytes)");
    }
    return parseInputScript(text);
}

}  // namespace game
