#include <gtest/gtest.h>

#include "platform/web/web_input.h"

using namespace platform;

TEST(WebInput, BrowserKeyCodesPassThroughWhenTheGameKnowsThem) {
    struct Case {
        unsigned long dom;
        int game;
    };
    const Case cases[] = {{37, 37}, {40, 40}, {32, 32}, {13, 13}, {27, 27}, {65, 65}, {90, 90}, {48, 48},
                          {96, 96}, {112, 112}, {186, 186}, {222, 222}, {0, 0}, {229, 0}, {173, 0}, {300, 0}};
    for (const Case& c : cases) EXPECT_EQ(gameKeyCodeFromDom(c.dom), c.game) << c.dom;
}

namespace {

std::vector<std::pair<InputEvent::Kind, int>> keys(const std::vector<InputEvent>& events) {
    std::vector<std::pair<InputEvent::Kind, int>> out;
    for (const InputEvent& e : events) out.emplace_back(e.kind, e.keyCode);
    return out;
}

}  // namespace

TEST(WebInput, GamepadChangesBecomeKeyPressesOnce) {
    using K = InputEvent::Kind;
    GamepadKeys pad;
    std::vector<InputEvent> out;
    GamepadKeys::State state;
    state.buttons[7] = true;  // right trigger: throttle
    state.stickX = -0.8;      // steer left
    pad.sample(0, state, out);
    EXPECT_EQ(keys(out), (std::vector<std::pair<K, int>>{{K::KeyDown, 37}, {K::KeyDown, 38}}));

    out.clear();
    pad.sample(0, state, out);  // nothing changed
    EXPECT_TRUE(out.empty());

    state.stickX = 0.2;  // inside the dead zone: let go
    state.buttons[12] = true;  // the d-pad's up holds the same key as the trigger
    pad.sample(0, state, out);
    EXPECT_EQ(keys(out), (std::vector<std::pair<K, int>>{{K::KeyUp, 37}}));
}

TEST(WebInput, PadsAreSeparateAndAPadThatGoesLetsGoOfItsKeys) {
    using K = InputEvent::Kind;
    GamepadKeys pad;
    std::vector<InputEvent> out;
    GamepadKeys::State a;
    a.buttons[0] = true;  // south: enter
    a.buttons[2] = true;  // west: nitro
    pad.sample(1, a, out);
    pad.sample(2, GamepadKeys::State{}, out);
    EXPECT_EQ(keys(out), (std::vector<std::pair<K, int>>{{K::KeyDown, 13}, {K::KeyDown, 32}}));
    out.clear();
    pad.release(1, out);
    EXPECT_EQ(keys(out), (std::vector<std::pair<K, int>>{{K::KeyUp, 13}, {K::KeyUp, 32}}));
    out.clear();
    pad.sample(7, a, out);  // no such pad slot
    EXPECT_TRUE(out.empty());
}
