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
    ASSERT_EQ(o.screenshotsAt.size(), 2u);
    EXPECT_EQ(o.screenshotsAt[1], (std::pair<long, std::string>{9, "c.png"}));
    EXPECT_TRUE(o.dumpState);
    EXPECT_EQ(o.saveDir, "/tmp/x");
    EXPECT_EQ(o.seed, 42ul);
    EXPECT_EQ(o.fullScreen, false);
}

TEST(CommandLine, RejectsBadInputWithOneLine) {
    const std::vector<std::vector<std::string>> cases = {
        {"--bogus"},          {"--frames"},           {"--frames", "ten"},     {"--frames", "-3"},
        {"--race", "0"},      {"--race", "16"},       {"--race", "3x"},        {"--until", "novalue"},
        {"--until", "=x"},    {"--bet", "triple", "--race", "1"},              {"--bet", "single"},
        {"--screenshot-at", "4"}, {"--seed", "1.5"},  {"--print-track", "99"},
    };
    for (const auto& args : cases) {
        const auto r = parseCommandLine(args);
        EXPECT_FALSE(r.options) << args[0];
        EXPECT_FALSE(r.error.empty()) << args[0];
        EXPECT_EQ(r.error.find('\n'), std::string::npos) << r.error;
    }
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
    ASSERT_EQ(s.events.size(), 7u);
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

TEST(InputScript, ReportsTheLineOfABadEvent) {
    const std::pair<const char*, const char*> cases[] = {
        {"5 jump\n", "line 1"},          {"1 key 38\nx key 38\n", "line 2"}, {"1 press 10\n", "line 1"},
        {"1 keydown 300\n", "line 1"},   {"1 key 38 39\n", "line 1"},        {"-1 key 38\n", "line 1"},
        {"1 appkey home\n", "line 1"},
    };
    for (auto [text, where] : cases) {
        const auto s = parseInputScript(text);
        EXPECT_FALSE(s.ok()) << text;
        EXPECT_EQ(s.error.rfind(where, 0), 0u) << s.error;
    }
}
