/*
 * Checks how argument lists and input scripts become options and timed events, by handing text
 * straight to the two parsers without starting the game. A command line yields either options or
 * an error text, so the tests of accepted input assert the options before reading them and print
 * the error otherwise. A script is judged by ok(), and its events are read back by position, which
 * makes their order part of what is tested. Refused input is also checked by its message, so a
 * change of wording can fail these tests.
 */
#include <gtest/gtest.h>

#include "shell/command_line.h"
#include "shell/input_script.h"

using game::parseCommandLine;
using game::parseInputScript;
using platform::InputEvent;

TEST(CommandLine, ParsesEveryOption) {
    const auto r = parseCommandLine({"--headless", "--frames", "30", "--until", "racePhase=results", "--script", "s.txt",
                                     "--race", "15", "--bet", "double", "--autopilot", "--screenshot", "a.png",
                                     "--screenshot-at", "5", "b.png", "--screenshot-at", "9", "c.png", "--dump-state",
                                     "--save-dir", "/tmp/x", "--seed", "42", "--windowed"});
    ASSERT_TRUE(r.options) << r.error;
    const auto& o = *r.options;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.frames, 30);
    EXPECT_EQ(o.untilField, "racePhase");
    EXPECT_EQ(o.untilValue, "results");
    EXPECT_EQ(o.scriptFile, "s.txt");
    EXPECT_EQ(o.raceSlot, 15);
    EXPECT_EQ(o.betKind, "double");
    EXPECT_TRUE(o.autopilot);
    EXPECT_EQ(o.screenshotFile, "a.png");
    // The count is asserted first because the next line reads the second entry. The option may be
    // repeated, and its entries keep the order given.
    ASSERT_EQ(o.screenshotsAt.size(), 2u);
    EXPECT_EQ(o.screenshotsAt[1], (std::pair<long, std::string>{9, "c.png"}));
    EXPECT_TRUE(o.dumpState);
    EXPECT_EQ(o.saveDir, "/tmp/x");
    EXPECT_EQ(o.seed, 42ul);
    EXPECT_EQ(o.fullScreen, false);
}

// The cases cover unknown options, missing values, malformed or out-of-range numbers, and options
// that need another one: "--bet single" fails for want of a race. The sizes fail for a missing
// height, a missing width, and values too small or too large.
TEST(CommandLine, RejectsBadInputWithOneLine) {
    const std::vector<std::vector<std::string>> cases = {
        {"--bogus"},          {"--frames"},           {"--frames", "ten"},     {"--frames", "-3"},
        {"--race", "0"},      {"--race", "16"},       {"--race", "3x"},        {"--until", "novalue"},
        {"--until", "=x"},    {"--bet", "triple", "--race", "1"},              {"--bet", "single"},
        {"--screenshot-at", "4"}, {"--seed", "1.5"},  {"--print-track", "99"},
        {"--export-ghost", "16", "f"}, {"--export-ghost", "3"}, {"--import-ghost"},
        {"--output-size", "1920"}, {"--output-size", "5x5"}, {"--output-size", "1920x99999"}, {"--output-size", "x480"},
    };
    for (const auto& args : cases) {
        const auto r = parseCommandLine(args);
        EXPECT_FALSE(r.options) << args[0];
        EXPECT_FALSE(r.error.empty()) << args[0];
        // The message must hold no line break at all, not even at its end.
        EXPECT_EQ(r.error.find('\n'), std::string::npos) << r.error;
    }
}

TEST(CommandLine, TakesTheGhostFileOptions) {
    const auto out = parseCommandLine({"--export-ghost", "7", "my.ghost", "--save-dir", "d"});
    ASSERT_TRUE(out.options) << out.error;
    EXPECT_EQ(out.options->exportGhost, (std::pair<int, std::string>{7, "my.ghost"}));
    const auto in = parseCommandLine({"--import-ghost", "their.ghost"});
    ASSERT_TRUE(in.options) << in.error;
    EXPECT_EQ(in.options->importGhost, "their.ghost");
}

TEST(CommandLine, TakesAHeadlessOutputSize) {
    const auto r = parseCommandLine({"--headless", "--output-size", "1120x480"});
    ASSERT_TRUE(r.options) << r.error;
    EXPECT_EQ(r.options->outputSize, (std::pair{1120, 480}));
    // An empty argument list is valid and leaves the size unset, which differs from any size
    // given.
    EXPECT_FALSE(parseCommandLine({}).options->outputSize);
}

TEST(CommandLine, AcceptsTheGnuFormsOfOptions) {
    // With two values, the "=" form supplies only the first and the next argument supplies the
    // second. A lone "--" at the end is accepted.
    const auto r = parseCommandLine({"--frames=30", "--screenshot-at=5", "b.png", "--save-dir=/tmp/a=b", "-h", "--version",
                                     "--verbose", "--"});
    ASSERT_TRUE(r.options) << r.error;
    const auto& o = *r.options;
    EXPECT_EQ(o.frames, 30);
    ASSERT_EQ(o.screenshotsAt.size(), 1u);
    EXPECT_EQ(o.screenshotsAt[0], (std::pair<long, std::string>{5, "b.png"}));
    EXPECT_EQ(o.saveDir, "/tmp/a=b");  // only the first '=' splits
    EXPECT_TRUE(o.help);
    EXPECT_TRUE(o.version);
    EXPECT_TRUE(o.verbose);
}

TEST(CommandLine, RefusesWhatGnuToolsRefuseNamingIt) {
    struct Case {
        std::vector<std::string> args;
        const char* says;
    };
    // Anything after "--" is a plain argument, even if it looks like an option. An unknown option
    // is named without its "=1", and "--frames=" counts as an empty value, not a missing one.
    const Case cases[] = {
        {{"--", "--headless"}, "unexpected argument '--headless'"},
        {{"--headless=yes"}, "--headless takes no value"},
        {{"--bogus=1"}, "unknown option '--bogus'"},
        {{"--frames="}, "--frames: expected a whole number"},
        {{"-x"}, "unknown option '-x'"},
    };
    for (const Case& c : cases) {
        const auto r = parseCommandLine(c.args);
        EXPECT_FALSE(r.options) << c.says;
        EXPECT_NE(r.error.find(c.says), std::string::npos) << r.error;
    }
}

// The largest 64-bit seed must be accepted exactly and one more refused, not wrapped round to 0.
// Likewise -1 must not turn into the largest value. Here the whole message is compared, not just a
// part of it.
TEST(CommandLine, NumbersOutOfRangeSayTheRange) {
    const auto widest = parseCommandLine({"--seed", "18446744073709551615"});
    ASSERT_TRUE(widest.options) << widest.error;
    EXPECT_EQ(widest.options->seed, 18446744073709551615ull);

    const std::pair<std::vector<std::string>, const char*> cases[] = {
        {{"--seed", "18446744073709551616"}, "--seed: expected a whole number from 0 to 18446744073709551615, not '18446744073709551616'"},
        {{"--seed", "-1"}, "--seed: expected a whole number from 0 to 18446744073709551615, not '-1'"},
        {{"--frames", "99999999999999999999"}, "--frames: expected a whole number from 0 to 9223372036854775807, not '99999999999999999999'"},
    };
    for (const auto& [args, says] : cases) {
        const auto r = parseCommandLine(args);
        EXPECT_FALSE(r.options) << says;
        EXPECT_EQ(r.error, says);
    }
}

TEST(CommandLine, AScreenshotPastTheLastFrameIsRefused) {
    // The last frame itself is allowed: a screenshot at 10 fits a run of 10 frames.
    EXPECT_TRUE(parseCommandLine({"--frames", "10", "--screenshot-at", "10", "a.png"}).options);
    // Here --frames comes after the screenshot, so the two can be compared only once all arguments
    // are read.
    const auto r = parseCommandLine({"--screenshot-at", "11", "a.png", "--frames", "10"});
    EXPECT_FALSE(r.options);
    EXPECT_EQ(r.error, "--screenshot-at 11: past the last frame, 10 (--frames)");
}

TEST(InputScript, AUtf8ByteOrderMarkIsNoPartOfTheFirstLine) {
    // The literal is split because a hex escape takes in every hex digit that follows; joined up,
    // the 3 would become part of the last escape.
    const auto s = parseInputScript("\xEF\xBB\xBF" "3 key 32\n");
    ASSERT_TRUE(s.ok()) << s.error;
    // One key line makes two events, the press at frame 3 and the release at frame 4.
    ASSERT_EQ(s.events.size(), 2u);
    EXPECT_EQ(s.events[0].frame, 3);
    // Only at the very start: elsewhere it is the bad input it looks like.
    EXPECT_FALSE(parseInputScript("3 key 32\n\xEF\xBB\xBF" "4 key 32\n").ok());
}

TEST(InputScript, ParsesTimedEventsInFrameOrder) {
    const auto s = parseInputScript(
        "# a comment line\n"
        "10 key 38      # tap up\n"
        "\n"
        "3 press 320 240\n"
        "3 release 320.5 240\n"
        "12 keydown 32\n"
        "20 deactivate\n"
        "21 appkey back\n");
    ASSERT_TRUE(s.ok()) << s.error;
    // Six event lines give seven events, as "key" counts twice; the comment and the blank line
    // give none.
    ASSERT_EQ(s.events.size(), 7u);
    // The lines for frame 3 come after the one for frame 10 in the text but first in the result.
    // Within frame 3 the press stays ahead of the release, as written.
    EXPECT_EQ(s.events[0].frame, 3);
    EXPECT_EQ(s.events[0].event.kind, InputEvent::Kind::PointerDown);
    EXPECT_EQ(s.events[1].event.kind, InputEvent::Kind::PointerUp);
    EXPECT_DOUBLE_EQ(s.events[1].event.stage.x, 320.5);
    EXPECT_EQ(s.events[2].frame, 10);
    EXPECT_EQ(s.events[2].event.kind, InputEvent::Kind::KeyDown);
    EXPECT_EQ(s.events[3].frame, 11);  // "key" releases on the next frame
    EXPECT_EQ(s.events[3].event.kind, InputEvent::Kind::KeyUp);
    EXPECT_EQ(s.events[3].event.keyCode, 38);
    EXPECT_EQ(s.events[6].event.appKey, platform::AppKey::Back);
}

// The second case has a good first line, which shows that the number reported is that of the
// failing line.
TEST(InputScript, ReportsTheLineOfABadEvent) {
    const std::pair<const char*, const char*> cases[] = {
        {"5 jump\n", "line 1"},          {"1 key 38\nx key 38\n", "line 2"}, {"1 press 10\n", "line 1"},
        {"1 keydown 300\n", "line 1"},   {"1 key 38 39\n", "line 1"},        {"-1 key 38\n", "line 1"},
        {"1 appkey home\n", "line 1"},
    };
    for (auto [text, where] : cases) {
        const auto s = parseInputScript(text);
        EXPECT_FALSE(s.ok()) << text;
        // Searching backwards from position 0 can match only at the start, so the message has to
        // begin with the line number.
        EXPECT_EQ(s.error.rfind(where, 0), 0u) << s.error;
    }
}
