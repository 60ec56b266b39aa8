#pragma once

#include <array>

namespace platform {
class Stage;
}

namespace game {

class Game;

// A built-in rider for tests, demos and benchmarks. It plays through the race keys only, sent to
// the stage as a player's keyboard would, and decides from what a player sees: where the road
// lies under the bike and the bends coming up. It holds the throttle, brakes for bends too tight
// for its speed, steers to keep the bike on the road (towards the inside before a bend), fires
// nitro on straights when it has units and takes the reset when it is offered. Before a race it
// closes the first-race help with its key; menus and other panels it leaves alone.
class Autopilot {
public:
    explicit Autopilot(const Game& game) : game_(game) {}

    // Decides this frame's keys and sends the changes to the stage; call before the game frame.
    void drive(platform::Stage& stage);

private:
    enum Key { Left, Right, Accelerate, Brake, Nitro, KeyCount };
    void hold(platform::Stage& stage, Key key, bool down);

    const Game& game_;
    std::array<bool, KeyCount> held_{};
    bool helpKeyHeld_ = false;
};

}  // namespace game
