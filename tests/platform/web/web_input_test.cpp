/*
 * Checks how browser key codes and sampled gamepad states turn into the game's input. Key codes go
 * through a plain function, while pads go through GamepadEvents, which remembers each pad between
 * samples and appends only differences to the caller's vector. The order of the samples therefore
 * matters, and the tests clear the vector between steps to see one sample's events alone.
 */
#include <gtest/gtest.h>

#include "platform/web/web_input.h"

using namespace platform;

TEST(WebInput, BrowserKeyCodesPassThroughWhenTheGameKnowsThem) {
    struct Case {
        unsigned long dom;
        int game;
    };
    // Codes the game has no key for become 0. 300 does not fit in a byte: cut to eight bits it
    // would pass as 44.
    const Case cases[] = {{37, 37}, {40, 40}, {32, 32}, {13, 13}, {27, 27}, {65, 65}, {90, 90}, {48, 48},
                          {96, 96}, {112, 112}, {186, 186}, {222, 222}, {0, 0}, {229, 0}, {173, 0}, {300, 0}};
    for (const Case& c : cases) EXPECT_EQ(gameKeyCodeFromDom(c.dom), c.game) << c.dom;
}

namespace {

using Kind = InputEvent::Kind;

struct Seen {
    Kind kind;
    int pad;
    PadControl control;
    double value;
    bool operator==(const Seen&) const = default;
};

std::vector<Seen> seen(const std::vector<InputEvent>& events) {
    std::vector<Seen> out;
    // The control is copied only for PadChange, so expectations for added and removed pads can
    // leave it as {}.
    for (const InputEvent& e : events) out.push_back({e.kind, e.padId, e.kind == Kind::PadChange ? e.padControl : PadControl{}, e.padValue});
    return out;
}

GamepadEvents::State standardPad() {
    GamepadEvents::State s;
    s.connected = true;
    s.standard = true;
    return s;
}

}  // namespace

TEST(WebInput, APadArrivesThenReportsOnlyTheControlsThatChange) {
    GamepadEvents pads;
    std::vector<InputEvent> out;
    GamepadEvents::State s = standardPad();
    pads.sample(1, s, out);
    EXPECT_EQ(seen(out), (std::vector<Seen>{{Kind::PadAdded, 1, {}, 0}}));  // all at rest: nothing changed

    out.clear();
    s.buttons[0] = 1;       // south: A
    s.buttons[14] = 1;      // d-pad left
    s.buttons[7] = 0.75;    // right trigger, analog
    s.axes[0] = -0.5;       // left stick to the left
    pads.sample(1, s, out);
    // Events follow the index order of the buttons, then the axes: 0, 7, 14, although 14 was set
    // before 7. Button 7 is reported as an axis so that its 0.75 survives.
    EXPECT_EQ(seen(out), (std::vector<Seen>{{Kind::PadChange, 1, PadControl::button(PadButton::A), 1},
                                            {Kind::PadChange, 1, PadControl::axis(PadAxis::TriggerRight), 0.75},
                                            {Kind::PadChange, 1, PadControl::button(PadButton::DpadLeft), 1},
                                            {Kind::PadChange, 1, PadControl::axis(PadAxis::LeftX), -0.5}}));

    out.clear();
    s.axes[0] = -0.5 + 1e-5;  // jitter below a step
    pads.sample(1, s, out);
    EXPECT_TRUE(out.empty());
}

TEST(WebInput, APadThatGoesOrIsNotInTheStandardLayoutIsRemoved) {
    GamepadEvents pads;
    std::vector<InputEvent> out;
    GamepadEvents::State s = standardPad();
    s.buttons[9] = 1;  // start
    pads.sample(0, s, out);
    out.clear();
    // A default State is not connected. The held Start button gets no release event of its own;
    // PadRemoved is all that is sent.
    pads.sample(0, GamepadEvents::State{}, out);
    EXPECT_EQ(seen(out), (std::vector<Seen>{{Kind::PadRemoved, 0, {}, 0}}));

    out.clear();
    pads.sample(0, s, out);  // back again: added anew, its held button reported again
    EXPECT_EQ(seen(out), (std::vector<Seen>{{Kind::PadAdded, 0, {}, 0},
                                            {Kind::PadChange, 0, PadControl::button(PadButton::Start), 1}}));

    out.clear();
    // Still connected with Start held, but without the standard layout. Pad 2 was never added, so
    // not even a PadRemoved comes out.
    GamepadEvents::State odd = s;
    odd.standard = false;
    pads.sample(2, odd, out);
    pads.sample(7, s, out);  // no such pad slot
    EXPECT_TRUE(out.empty());
}
