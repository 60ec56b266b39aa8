/*
 * Moves a vehicle along the road, picks its lean pose and lifts it over crests, one step per call.
 * moveCar changes the numbers alone, while animateCar reads the clip's x and jumpCar adds to its
 * y, so the clip has to be placed on its strip before those two run. A jump lives on between calls
 * in jumpSpeed, changeInY and jumpHeight.
 */
#include "race/rival_car.h"

#include "race/race_state.h"

namespace game {

// Negative speeds go up the screen: a drop of 1 gives -7, 4 gives -11, and 8 or more gives -19.
double takeOffSpeedForDrop(int drop) {
    if (drop > 7) return -19;
    if (drop > 6) return -17;
    if (drop > 5) return -15;
    if (drop > 4) return -13;
    if (drop > 3) return -11;
    if (drop > 2) return -9;
    return -7;
}

RivalCarBase::RivalCarBase(std::shared_ptr<platform::Clip> clipIn, platform::Random& random)
    : clip(std::move(clipIn)) {
    swayValue = 200 + random.next() * 600;
    swayRate = random.next() * 10;
    swayDirection = random.next() < 0.5 ? -1 : 1;
}

std::shared_ptr<RivalCarBase> RivalCarBase::makeTrail(std::shared_ptr<platform::Clip> clip) {
    std::shared_ptr<RivalCarBase> trail(new RivalCarBase());
    trail->clip = std::move(clip);
    trail->carType = "trailEffect";
    trail->speed = 0;
    return trail;
}

void RivalCarBase::moveCar(double minSway, double maxSway, std::optional<int> index) {
    if (index) {
        carIndex = *index;
        currentTile = 10.0 * carIndex + 20;
    }
    currentTile += speed;
    if (speed > 0) {
        // Index 0 gains 0.01 per call and index 8 gains 0.09; a speed above the target falls to it
        // at once.
        if (speed < aimedSpeed) speed += (carIndex + 1) * 0.01;
        else speed = aimedSpeed;
    }
    swayValue += swayDirection * swayRate;
    if (swayValue > maxSway) {
        swayValue = maxSway - 5;
        swayDirection = -1;
    } else if (swayValue < minSway) {
        swayValue = minSway + 5;
        swayDirection = 1;
    }
    if (++trailCounter > 3) trailCounter = 1;
}

void RivalCarBase::animateCar() {
    const double x = clip->x();
    std::string_view pose;
    // An x exactly on a boundary, such as 255, matches no range and keeps the current pose.
    if (x > 255 && x < 295) pose = "duz";
    else if (x > 295 && x < 335) pose = "sol1";
    else if (x > 335 && x < 375) pose = "sol2";
    else if (x > 375) pose = "sol3";
    else if (x > 215 && x < 255) pose = "sag1";
    else if (x > 175 && x < 215) pose = "sag2";
    else if (x < 175) pose = "sag3";
    if (!pose.empty() && clip->currentLabel() != pose) clip->gotoAndStop(pose);
}

void RivalCarBase::jumpCar(int hill, int hillPrev, double scale) {
    if (hill < 5 && hillPrev >= 5 && jumpSpeed == kOnGround) jumpSpeed = takeOffSpeedForDrop(hillPrev - hill);
    if (jumpSpeed != kOnGround) {
        changeInY += jumpSpeed * scale;
        jumpHeight += jumpSpeed * scale;
        jumpSpeed += 0.9;
    } else {
        jumpHeight = 0;
    }
    // Back at road level: a fall speed of 8 bounces up at -4, while 3 or less ends the jump.
    if (changeInY > 0) {
        changeInY = 0;
        jumpHeight = 0;
        jumpSpeed = jumpSpeed > 3 ? jumpSpeed * -0.5 : kOnGround;
    }
    clip->setY(clip->y() + changeInY);
}

}  // namespace game
