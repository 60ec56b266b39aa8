#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/input/touch_pointers.h"

using namespace platform;

namespace {

using Phase = TouchPointers::Phase;

// The pointer events among `events`, as "down 10,20" / "move ..." / "up ...".
std::vector<std::string> pointers(const std::vector<InputEvent>& events) {
    std::vector<std::string> out;
    for (const InputEvent& e : events) {
        const char* verb = e.kind == InputEvent::Kind::PointerDown ? "down"
                           : e.kind == InputEvent::Kind::PointerUp ? "up"
                           : e.kind == InputEvent::Kind::PointerMove ? "move"
                                                                     : nullptr;
        if (!verb) continue;
        EXPECT_TRUE(e.touch);
        out.push_back(std::string(verb) + " " + std::to_string(static_cast<int>(e.stage.x)) + "," +
                      std::to_string(static_cast<int>(e.stage.y)));
    }
    return out;
}

int fingerEvents(const std::vector<InputEvent>& events) {
    int n = 0;
    for (const InputEvent& e : events)
        if (e.kind == InputEvent::Kind::FingerDown || e.kind == InputEvent::Kind::FingerMove || e.kind == InputEvent::Kind::FingerUp) ++n;
    return n;
}

}  // namespace

TEST(TouchPointers, AFingerHeldDownNeverKeepsAnotherFingersTapFromPressing) {
    TouchPointers touch;
    std::vector<InputEvent> out;
    touch.finger(Phase::Down, 7, {570, 330}, out);  // a thumb on the throttle, held
    touch.finger(Phase::Move, 7, {572, 331}, out);
    touch.finger(Phase::Down, 9, {320, 240}, out);  // another finger taps a button
    touch.finger(Phase::Move, 7, {574, 332}, out);  // the held thumb no longer moves the pointer
    touch.finger(Phase::Up, 9, {320, 240}, out);
    touch.finger(Phase::Up, 7, {574, 332}, out);
    EXPECT_EQ(pointers(out), (std::vector<std::string>{"down 570,330", "move 572,331", "down 320,240", "up 320,240", "up 574,332"}));
    EXPECT_EQ(fingerEvents(out), 6) << "every finger change is reported as a finger too";
}

TEST(TouchPointers, ThePointerFollowsTheNewestFingerStillDown) {
    TouchPointers touch;
    std::vector<InputEvent> out;
    touch.finger(Phase::Down, 1, {100, 100}, out);
    touch.finger(Phase::Down, 2, {200, 200}, out);
    touch.finger(Phase::Up, 2, {200, 200}, out);
    touch.finger(Phase::Move, 1, {110, 100}, out);  // the older finger is the pointer again
    EXPECT_EQ(pointers(out), (std::vector<std::string>{"down 100,100", "down 200,200", "up 200,200", "move 110,100"}));
}

TEST(TouchPointers, OddOrdersPressAndLiftOnce) {
    TouchPointers touch;
    std::vector<InputEvent> out;
    touch.finger(Phase::Up, 4, {10, 10}, out);    // a lift whose landing was never seen
    touch.finger(Phase::Move, 4, {10, 10}, out);  // nor its moves
    touch.finger(Phase::Down, 5, {20, 20}, out);
    touch.finger(Phase::Down, 5, {30, 30}, out);  // landed again: its lift was lost
    touch.finger(Phase::Up, 5, {30, 30}, out);
    touch.finger(Phase::Up, 5, {30, 30}, out);    // a second lift presses nothing
    EXPECT_EQ(pointers(out), (std::vector<std::string>{"down 20,20", "down 30,30", "up 30,30"}));
}
