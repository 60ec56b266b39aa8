// Rain over the "city1" races: a layer of drops above the road, the bike and the HUD that falls
// 40 px per frame and wraps back to the top at a new random x. The pause panel's weather option
// sets how many drops there are.

#include "shell/game.h"

namespace game {

namespace {

constexpr std::string_view kRainyTheme = "city1";
constexpr double kRainFall = 40;  // pixels per frame: a drop crosses the stage in 12 frames

int dropCountFor(int weatherLevel) {
    static constexpr int kDrops[] = {0, 50, 100, 150};
    return weatherLevel >= 1 && weatherLevel <= 4 ? kDrops[weatherLevel - 1] : 150;
}

}  // namespace

void Game::setupRain() {
    if (track.trackTheme != kRainyTheme) return;
    rain = std::make_shared<platform::DisplayObject>();
    rain->setTakesInput(false);
    rain->setChildrenTakeInput(false);
    scene.raceRoot->addChild(rain);
    // The race starts in the rain its option shows (by default "high").
    rainDropCount = dropCountFor(weatherLevel);
    makeRainDrops();
}

void Game::makeRainDrops() {
    platform::Random& random = runtime_.random();
    // Over the whole visible part of the stage; as many random numbers whatever its shape, so the
    // output's shape never changes what the race draws next.
    const platform::Rect area = runtime_.stage().visibleRect();
    for (int i = 0; i < rainDropCount; ++i) {
        auto drop = runtime_.clips().create("RainDrop");
        drop->setPosition(area.x + random.next() * area.width, area.y + random.next() * area.height);
        rain->addChild(drop);
        rainDrops.push_back(std::move(drop));
    }
}

void Game::removeRainDrops() {
    for (auto it = rainDrops.rbegin(); it != rainDrops.rend(); ++it) rain->removeChild(it->get());
    rainDrops.clear();
}

void Game::stepRain() {
    platform::Random& random = runtime_.random();
    const platform::Rect area = runtime_.stage().visibleRect();
    for (const auto& drop : rainDrops) {
        double y = drop->y() + kRainFall;
        if (y > area.bottom()) {
            drop->setX(area.x + random.next() * area.width);
            y -= area.height;
        }
        drop->setY(y);
    }
}

void Game::rebuildRain() {
    const bool raining = rain && track.trackTheme == kRainyTheme;
    if (raining) removeRainDrops();
    rainDropCount = dropCountFor(weatherLevel);
    if (raining) makeRainDrops();
}

void Game::removeRain() {
    if (!rain) return;
    removeRainDrops();
    rain->removeFromParent();
    rain.reset();
}

}  // namespace game
