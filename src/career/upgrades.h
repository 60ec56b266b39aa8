#pragma once

namespace game {

// The bike upgrades bought in the shop. Speed, handling and nitro power are levels 1..4;
// acceleration is a factor from 0.7, raised by 0.1 per purchase.
struct Upgrades {
    int upgradeSpeed = 1;
    double upgradeAcc = 0.7;
    int upgradeHandling = 1;
    int upgradeNitroPower = 1;
};

}  // namespace game
