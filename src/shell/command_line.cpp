#include "shell/command_line.h"

#include <charconv>
#include <functional>
#include <map>

#include "platform/text/quote_for_line.h"

namespace game {

namespace {

template <class T>
std::optional<T> parseNumber(const std::string& text) {
    T value{};
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc{} || ptr != end || text.empty()) return std::nullopt;
    return value;
}

constexpr int kTrackCount = 15;
// An output's side, in pixels: large enough to show a button, small enough to allocate.
constexpr int kMinOutputSide = 16, kMaxOutputSide = 8192;

}  // namespace

std::string commandLineHelp() {
    return "usage: motorcycle [options]          no options: play in a window\n"
           "  --headless                 no window, no audio device; virtual clock; as fast as possible\n"
           "  --frames N                 quit after N frames\n"
           "  --until FIELD=VALUE        quit after the first frame where the state dump has that value\n"
           "  --script FILE              feed timed input events (lines: FRAME EVENT ARGS)\n"
           "  --race SLOT                skip start-up and menus: load track SLOT (1-15) and race it\n"
           "  --bet single|double        with --race: bet on the track's rival\n"
           "  --autopilot                a built-in rider holds the race keys\n"
           "  --screenshot FILE          write the stage as a PNG (640x480, or --output-size) when the run ends\n"
           "  --screenshot-at N FILE     ... at frame N (repeatable)\n"
           "  --dump-state               print the game state as one JSON object when the run ends\n"
           "  --save-dir DIR             where the save store lives\n"
           "  --seed N                   seed of the random numbers\n"
           "  --print-track SLOT         print the track's theme, time limit and codes as JSON\n"
           "  --output-size WxH          headless: show the stage on an output of this size (default 640x480)\n"
           "  --fullscreen | --windowed\n"
           "  --help\n";
}

CommandLineResult parseCommandLine(const std::vector<std::string>& args) {
    CommandLine out;
    std::size_t i = 0;
    std::string error;

    // Takes the next argument as the value of `option`, or records the error.
    auto value = [&](const std::string& option) -> std::optional<std::string> {
        if (i + 1 >= args.size()) {
            error = option + " needs a value";
            return std::nullopt;
        }
        return args[++i];
    };
    auto slot = [&](const std::string& option) -> std::optional<int> {
        const auto text = value(option);
        if (!text) return std::nullopt;
        const auto n = parseNumber<int>(*text);
        if (!n || *n < 1 || *n > kTrackCount) {
            error = option + ": track slot must be 1 to 15, not " + platform::quoteForLine(*text);
            return std::nullopt;
        }
        return n;
    };
    auto count = [&](const std::string& option) -> std::optional<long> {
        const auto text = value(option);
        if (!text) return std::nullopt;
        const auto n = parseNumber<long>(*text);
        if (!n || *n < 0) {
            error = option + ": expected a whole number, not " + platform::quoteForLine(*text);
            return std::nullopt;
        }
        return n;
    };

    const std::map<std::string, std::function<bool()>> handlers = {
        {"--headless", [&] { return out.headless = true; }},
        {"--autopilot", [&] { return out.autopilot = true; }},
        {"--dump-state", [&] { return out.dumpState = true; }},
        {"--help", [&] { return out.help = true; }},
        {"--fullscreen", [&] { out.fullScreen = true; return true; }},
        {"--windowed", [&] { out.fullScreen = false; return true; }},
        {"--frames", [&] { return (out.frames = count("--frames")).has_value(); }},
        {"--seed",
         [&] {
             const auto n = count("--seed");
             if (n) out.seed = static_cast<unsigned long>(*n);
             return n.has_value();
         }},
        {"--race", [&] { return (out.raceSlot = slot("--race")).has_value(); }},
        {"--print-track", [&] { return (out.printTrackSlot = slot("--print-track")).has_value(); }},
        {"--script", [&] { return (out.scriptFile = value("--script")).has_value(); }},
        {"--screenshot", [&] { return (out.screenshotFile = value("--screenshot")).has_value(); }},
        {"--save-dir", [&] { return (out.saveDir = value("--save-dir")).has_value(); }},
        {"--screenshot-at",
         [&] {
             const auto frame = count("--screenshot-at");
             if (!frame) return false;
             const auto file = value("--screenshot-at");
             if (!file) return false;
             out.screenshotsAt.emplace_back(*frame, *file);
             return true;
         }},
        {"--output-size",
         [&] {
             const auto text = value("--output-size");
             if (!text) return false;
             const auto x = text->find('x');
             const auto w = x == std::string::npos ? std::nullopt : parseNumber<int>(text->substr(0, x));
             const auto h = x == std::string::npos ? std::nullopt : parseNumber<int>(text->substr(x + 1));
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
             if (eq == std::string::npos || eq == 0) {
                 error = "--until: expected FIELD=VALUE, not " + platform::quoteForLine(*text);
                 return false;
             }
             out.untilField = text->substr(0, eq);
             out.untilValue = text->substr(eq + 1);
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
        const auto handler = handlers.find(args[i]);
        if (handler == handlers.end()) return {std::nullopt, "unknown option " + platform::quoteForLine(args[i]) + " (try --help)"};
        if (!handler->second()) return {std::nullopt, error};
    }
    if (out.betKind && !out.raceSlot) return {std::nullopt, "--bet needs --race SLOT"};
    return {out, ""};
}

}  // namespace game
