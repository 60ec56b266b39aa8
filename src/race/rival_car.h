#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/display/clip.h"
#include "platform/random.h"

namespace game {

// A vehicle on the road: one of the nine rivals, or a rival's dust trail left behind on the road
// (carType "trailEffect", speed 0, using only currentTile and swayValue). Positions are in strips,
// speeds in strips per frame; the clip is what the strip walk places.
class RivalCarBase {
public:
    // A rival: sway value 200..800, sway rate 0..10 and direction drawn at random.
    RivalCarBase(std::shared_ptr<platform::Clip> clip, platform::Random& random);
    // A trail clip standing where a rival was.
    static std::shared_ptr<RivalCarBase> makeTrail(std::shared_ptr<platform::Clip> clip);

    std::shared_ptr<platform::Clip> clip;

    std::string carType = "rival";
    int carIndex = 0;
    double currentTile = 0;
    double speed = 0.1;
    double aimedSpeed = 5;
    double aimedSpeed_original = 5;
    double swayValue = 0;
    double swayRate = 0;
    int swayDirection = 1;
    int trailCounter = 1;
    double jumpSpeed = 999;
    double jumpHeight = 0;
    double changeInY = 0;
    bool overtaken = false;
    bool carPlacedOnScreen = false;
    bool isChallenger = false;

    // One movement step; the index is given once, at race setup, and places the rival at strip
    // 10 * index + 20.
    void moveCar(double minSway, double maxSway, std::optional<int> index = std::nullopt);
    // The lean pose from the vehicle's own x on screen.
    void animateCar();
    // Crest jumps with bounces, from the hill digits (as numbers) and the strip scale.
    void jumpCar(int hill, int hillPrev, double scale);

private:
    RivalCarBase() = default;
};

}  // namespace game
