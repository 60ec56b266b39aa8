/*
 * Turns the program's arguments into a filled CommandLine, or into no value and one line of error
 * text, and holds the help text. The parser walks the arguments once and looks up each option's
 * name in a table of handlers, which write to one shared result and draw their values through a
 * shared index and a shared inline value. A handler that fails sets the shared error and returns
 * false, and the first failure ends the parse without a result. Rules that tie two options
 * together wait until the walk is over, so the options may come in either order. Nothing here
 * opens a file or acts on an option.
 */
#include "shell/command_line.h"

#include <charconv>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <utility>

#include "platform/text/quote_for_line.h"

namespace game {

namespace {

// A whole number of type T from the whole of `text`, in 0..max(T): the value, or the reason it
// is not one ("expected a whole number from 0 to N") for an option's error line.
template <class T>
std::optional<T> parseCount(const std::string& text, const std::string& option, std::string& error) {
    T value{};
    const char* end = text.data() + text.size();
    // from_chars takes no leading space or plus sign and reports overflow as an error. It stops at
    // the first character it can't use, so "30x" parses as 30 with ptr short of end; the ptr test
    // below refuses it. With an unsigned T a minus sign is an error too, so "-1" never wraps to a
    // huge number.
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec == std::errc{} && ptr == end && !text.empty() && std::cmp_greater_equal(value, 0)) return value;
    error = option + ": expected a whole number from 0 to " + std::to_string(std::numeric_limits<T>::max()) + ", not " +
            platform::quoteForLine(text);
    return std::nullopt;
}

// The slot error and the help text both spell out 15, so a change here must be made there as well.
// The same holds for the side limits below and the "16 to 8192" in the --output-size error.
constexpr int kTrackCount = 15;
// An output's side, in pixels: large enough to show a button, small enough to allocate.
constexpr int kMinOutputSide = 16, kMaxOutputSide = 8192;

}  // namespace

// Adjacent literals join into one string. Nothing links this text to the handler table, so a new
// option needs an entry in both.
std::string commandLineHelp() {
    return "usage: motorcycle [options]          no options: play in a window\n"
           "  --headless                 no window, no audio device; virtual clock; as fast as possible\n"
           "  --frames N                 quit after N frames\n"
           "  --until FIELD=VALUE        quit after the first frame where the state dump has that value\n"
           "  --script FILE              feed timed input events (lines: FRAME EVENT ARGS)\n"
           "  --race SLOT                skip start-up and menus: load track SLOT (1-15) and race it\n"
           "  --bet single|double        with --race: bet on the track's rival\n"
           "  --autopilot                a built-in rider holds the race keys\n"
           "  --motion smooth|classic|smooth-always\n"
           "                             for this run: the race drawn at every refresh between its\n"
           "                             steps (where the machine keeps up), once a step, or at every\n"
           "                             refresh even where it does not (for measuring)\n"
           "  --screenshot FILE          write the stage as a PNG (640x480, or --output-size) when the run ends\n"
           "  --screenshot-at N FILE     ... at frame N (repeatable)\n"
           "  --dump-state               print the game state as one JSON object when the run ends\n"
           "  --save-dir DIR             where the save store lives\n"
           "  --seed N                   seed of the random numbers\n"
           "  --print-track SLOT         print the track's theme, time limit and codes as JSON\n"
           "  --export-ghost SLOT FILE   write the ghost of track SLOT's best run to FILE\n"
           "  --import-ghost FILE        keep a shared ghost file as its track's second ghost\n"
           "  --output-size WxH          headless: show the stage on an output of this size (default 640x480)\n"
           "  --fullscreen | --windowed  play in full screen, or in a window\n"
           "  --verbose                  also log the advertising service's calls on stderr\n"
           "  -h, --help                 print this help and exit\n"
           "  --version                  print the name and version and exit\n"
           "An option's value may follow it as the next argument or after '=' (--frames=30).\n";
}

CommandLineResult parseCommandLine(const std::vector<std::string>& args) {
    CommandLine out;
    std::size_t i = 0;
    std::string error;
    // The value written after '=' in the option being read (--frames=30), until taken.
    std::optional<std::string> inlineValue;

    // Takes the value of `option`: the one after its '=', else the next argument; or records
    // the error.
    auto value = [&](const std::string& option) -> std::optional<std::string> {
        // The exchange empties the inline value as it hands it over. An option with two values can
        // therefore mix the forms: in "--export-ghost=3 best.dat" the first call yields "3" and
        // the second goes on to the next argument. An empty inline value, as in "--frames=", still
        // counts as present and doesn't fall through to the next argument.
        if (inlineValue) return std::exchange(inlineValue, std::nullopt);
        if (i + 1 >= args.size()) {
            error = option + " needs a value";
            return std::nullopt;
        }
        // Moving the shared index makes the main loop pass over the value. The argument is taken
        // whatever it looks like, even if it starts with "--".
        return args[++i];
    };
    auto slot = [&](const std::string& option) -> std::optional<int> {
        const auto text = value(option);
        if (!text) return std::nullopt;
        // The parser's own message goes to a throwaway string, so "abc", "0" and "16" all get the
        // same slot error. A missing value keeps the message that the value lambda has already
        // set.
        std::string notANumber;
        const auto n = parseCount<int>(*text, option, notANumber);
        if (!n || *n < 1 || *n > kTrackCount) {
            error = option + ": track slot must be 1 to 15, not " + platform::quoteForLine(*text);
            return std::nullopt;
        }
        return n;
    };
    auto count = [&](const std::string& option) -> std::optional<long> {
        const auto text = value(option);
        return text ? parseCount<long>(*text, option, error) : std::nullopt;
    };

    // Each handler returns true on success. The plain flags return the result of assigning true,
    // but --windowed stores false and so needs its separate return. The lambdas capture this
    // call's locals by reference, so the table must not outlive the call.
    const std::map<std::string, std::function<bool()>> handlers = {
        {"--headless", [&] { return out.headless = true; }},
        {"--autopilot", [&] { return out.autopilot = true; }},
        {"--dump-state", [&] { return out.dumpState = true; }},
        {"--help", [&] { return out.help = true; }},
        {"-h", [&] { return out.help = true; }},
        {"--version", [&] { return out.version = true; }},
        {"--verbose", [&] { return out.verbose = true; }},
        {"--fullscreen", [&] { out.fullScreen = true; return true; }},
        {"--windowed", [&] { out.fullScreen = false; return true; }},
        {"--frames", [&] { return (out.frames = count("--frames")).has_value(); }},
        {"--seed",
         [&] {
             const auto text = value("--seed");
             return text && (out.seed = parseCount<std::uint64_t>(*text, "--seed", error)).has_value();
         }},
        {"--race", [&] { return (out.raceSlot = slot("--race")).has_value(); }},
        {"--print-track", [&] { return (out.printTrackSlot = slot("--print-track")).has_value(); }},
        {"--export-ghost",
         [&] {
             const auto track = slot("--export-ghost");
             if (!track) return false;
             // The slot must be taken before the file, since each call uses up the next value in
             // line.
             const auto file = value("--export-ghost");
             if (!file) return false;
             out.exportGhost.emplace(*track, *file);
             return true;
         }},
        {"--import-ghost", [&] { return (out.importGhost = value("--import-ghost")).has_value(); }},
        {"--script", [&] { return (out.scriptFile = value("--script")).has_value(); }},
        {"--screenshot", [&] { return (out.screenshotFile = value("--screenshot")).has_value(); }},
        {"--save-dir", [&] { return (out.saveDir = value("--save-dir")).has_value(); }},
        {"--screenshot-at",
         [&] {
             const auto frame = count("--screenshot-at");
             if (!frame) return false;
             const auto file = value("--screenshot-at");
             if (!file) return false;
             // Repeats add up here, while a repeated single-value option keeps its last value.
             out.screenshotsAt.emplace_back(*frame, *file);
             return true;
         }},
        {"--output-size",
         [&] {
             const auto text = value("--output-size");
             if (!text) return false;
             const auto x = text->find('x');
             std::string ignored;
             // The split is at the first "x", and each half must be a whole number: "640x480x2"
             // fails because "480x2" doesn't parse to its end. A missing "x" leaves both sides
             // empty, so every bad form ends in the one error below.
             const auto w = x == std::string::npos ? std::nullopt : parseCount<int>(text->substr(0, x), "", ignored);
             const auto h = x == std::string::npos ? std::nullopt : parseCount<int>(text->substr(x + 1), "", ignored);
             if (!w || !h || *w < kMinOutputSide || *h < kMinOutputSide || *w > kMaxOutputSide || *h > kMaxOutputSide) {
                 error = "--output-size: expected WIDTHxHEIGHT, each 16 to 8192, not " + platform::quoteForLine(*text);
                 return false;
             }
             out.outputSize = std::pair{*w, *h};
             return true;
         }},
        {"--until",
         [&] {
             const auto text = value("--until");
             if (!text) return false;
             const auto eq = text->find('=');
             // The field name can't be empty, but the value can. Only the first "=" splits, so
             // "a=b=c" gives field "a" and value "b=c".
             if (eq == std::string::npos || eq == 0) {
                 error = "--until: expected FIELD=VALUE, not " + platform::quoteForLine(*text);
                 return false;
             }
             out.untilField = text->substr(0, eq);
             out.untilValue = text->substr(eq + 1);
             return true;
         }},
        {"--motion",
         [&] {
             const auto text = value("--motion");
             if (!text) return false;
             if (*text != "smooth" && *text != "classic" && *text != "smooth-always") {
                 error = "--motion: expected smooth, classic or smooth-always, not " + platform::quoteForLine(*text);
                 return false;
             }
             out.motion = *text;
             return true;
         }},
        {"--bet",
         [&] {
             const auto text = value("--bet");
             if (!text) return false;
             if (*text != "single" && *text != "double") {
                 error = "--bet: expected single or double, not " + platform::quoteForLine(*text);
                 return false;
             }
             out.betKind = *text;
             return true;
         }},
    };

    for (; i < args.size(); ++i) {
        // A lone "--" ends the options, as with every GNU tool; the game takes no other arguments.
        if (args[i] == "--") {
            if (i + 1 < args.size()) return {std::nullopt, "unexpected argument " + platform::quoteForLine(args[i + 1]) + " (try --help)"};
            break;
        }
        std::string name = args[i];
        inlineValue.reset();
        // Only names with two dashes are split, so "-h=1" stays whole and is refused as unknown.
        // For "--until=lap=2" the cut at the first "=" leaves "lap=2" as the value.
        if (const auto equals = name.find('='); name.starts_with("--") && equals != std::string::npos) {
            inlineValue = name.substr(equals + 1);
            name.resize(equals);
        }
        const auto handler = handlers.find(name);
        if (handler == handlers.end()) return {std::nullopt, "unknown option " + platform::quoteForLine(name) + " (try --help)"};
        if (!handler->second()) return {std::nullopt, error};
        // A value still waiting here means the handler never asked for one, as with
        // "--headless=1". The index hasn't moved in that case, so args[i] is still the option as
        // typed.
        if (inlineValue) return {std::nullopt, name + " takes no value, not " + platform::quoteForLine(args[i])};
    }
    // A screenshot at the last frame itself is accepted: with --frames 100, frame 100 passes and
    // 101 is refused. Without --frames there is no limit to check against.
    if (out.frames)
        for (const auto& [at, file] : out.screenshotsAt)
            if (at > *out.frames)
                return {std::nullopt, "--screenshot-at " + std::to_string(at) + ": past the last frame, " +
                                          std::to_string(*out.frames) + " (--frames)"};
    if (out.betKind && !out.raceSlot) return {std::nullopt, "--bet needs --race SLOT"};
    // Asking for help or the version doesn't cut the parse short, so a bad option after --help
    // still gives an error.
    return {out, ""};
}

}  // namespace game
