// Laying the game out to the part of the stage the output shows (see ViewFit). The check runs
// first in every frame; a layout happens only when the visible part or the backdrop the screen
// wants has changed, so a steady frame does nothing here.

#include <algorithm>

#include "shell/game.h"

namespace game {

namespace {

constexpr platform::Rect kWholeStage{0, 0, platform::Stage::kWidth, platform::Stage::kHeight};
constexpr platform::Point kStageCentre{platform::Stage::kWidth / 2, platform::Stage::kHeight / 2};

// How much larger than the stage a cover of `visible` has to be.
double coverScale(const platform::Rect& visible) {
    return std::max(visible.width / platform::Stage::kWidth, visible.height / platform::Stage::kHeight);
}

// Where an object placed at `home` for the 640x480 stage goes, and its scale, so that what it
// covered of the stage it now covers of `visible`: the stage is enlarged about its centre onto the
// centre of the visible part.
void placeOverVisible(platform::DisplayObject& object, platform::Point home, double homeScaleX, double homeScaleY,
                      const platform::Rect& visible) {
    const double k = coverScale(visible);
    const platform::Point centre{visible.x + visible.width / 2, visible.y + visible.height / 2};
    object.setPosition(centre.x + (home.x - kStageCentre.x) * k, centre.y + (home.y - kStageCentre.y) * k);
    object.setScaleX(homeScaleX * k);
    object.setScaleY(homeScaleY * k);
}

// A flat shade authored as a small rect scaled over the stage, stretched over `visible` instead,
// with a margin as the authored shades have.
void stretchShade(platform::DisplayObject* shade, const platform::Rect& visible) {
    if (!shade) return;
    const platform::Rect own = shade->bounds(shade);
    if (own.empty()) return;
    constexpr double kMargin = 40;
    // The shade's parent is a screen at the stage origin, unscaled.
    shade->setScaleX((visible.width + 2 * kMargin) / own.width);
    shade->setScaleY((visible.height + 2 * kMargin) / own.height);
    shade->setPosition(visible.x - kMargin - own.x * shade->scaleX(), visible.y - kMargin - own.y * shade->scaleY());
}

// The shadows beside the stage's edges, each shown only where the output reaches past that edge.
// A shade is 24x480, dark at its right side; it is turned to face each edge.
void placeEdgeShades(const std::array<std::shared_ptr<platform::Clip>, 4>& shades, const platform::Rect& visible) {
    constexpr double kDepth = 24;
    const double w = platform::Stage::kWidth, h = platform::Stage::kHeight;
    struct Placement {
        double x, y, rotation, scaleX, scaleY;
        bool shown;
    };
    const std::array<Placement, 4> placements{{
        {-kDepth, 0, 0, 1, 1, visible.x < 0},
        {w + kDepth, 0, 0, -1, 1, visible.right() > w},
        {w, -kDepth, 90, 1, w / h, visible.y < 0},
        {0, h + kDepth, -90, 1, w / h, visible.bottom() > h},
    }};
    for (std::size_t i = 0; i < shades.size(); ++i) {
        if (!shades[i]) continue;
        const Placement& p = placements[i];
        shades[i]->setPosition(p.x, p.y);
        shades[i]->setRotation(p.rotation);
        shades[i]->setScaleX(p.scaleX);
        shades[i]->setScaleY(p.scaleY);
        shades[i]->setVisible(p.shown);
    }
}

}  // namespace

void Game::keepFitToView() {
    if (runtime_.stage().visibleRect() != view.laidOutFor || wantedBackdrop() != view.backdropClass) fitToView();
}

std::string_view Game::wantedBackdrop() const {
    if (runtime_.stage().visibleRect() == kWholeStage || scene.built()) return {};  // the race's world reaches the edges
    if (startup.intro && startup.intro->onStage()) return "IntroBackground";
    if (startup.preloader && startup.preloader->onStage()) return "PreBackdrop";
    if (trackSelect && trackSelect->clip) return "TsSeaBackdrop";
    return "MenuBackdrop";
}

void Game::fitToView() {
    const platform::Rect visible = runtime_.stage().visibleRect();
    view.laidOutFor = visible;

    // The backdrop: one enlarged, shaded copy of the screen's own, under everything.
    const std::string_view wanted = wantedBackdrop();
    if (wanted != view.backdropClass) {
        for (auto& shade : view.edgeShades) {
            if (shade) shade->removeFromParent();
            shade.reset();
        }
        if (view.backdrop) view.backdrop->removeFromParent();
        view.backdrop.reset();
        view.backdropClass = wanted;
        const platform::ClipLibrary& clips = runtime_.clips();
        if (!wanted.empty() && clips.has(wanted)) {
            view.backdrop = clips.create(std::string(wanted));
            view.backdrop->setName("viewBackdrop");
            view.backdrop->setColorEffect({.tint = {}, .tintAmount = kBackdropShade});
            view.backdrop->setTakesInput(false);
            view.backdrop->setChildrenTakeInput(false);
            std::size_t at = 0;
            root->addChildAt(view.backdrop, at++);
            if (clips.has("StageEdgeShade"))
                for (auto& shade : view.edgeShades) {
                    shade = clips.create("StageEdgeShade");
                    shade->setTakesInput(false);
                    root->addChildAt(shade, at++);
                }
        }
    }
    if (view.backdrop) {
        // A little larger than the visible part, about its centre: an image's outermost texels
        // are partly clear, which would leave a hairline of the clear colour at the edges.
        constexpr double kGrow = 1.02;
        const platform::Point home{kStageCentre.x * (1 - kGrow), kStageCentre.y * (1 - kGrow)};
        placeOverVisible(*view.backdrop, home, kGrow, kGrow, visible);
    }
    placeEdgeShades(view.edgeShades, visible);

    // The race: the HUD and the touch controls to the corners, the full-screen button beside the
    // speed box, the first-race help's shade over everything.
    view.hud.apply(visible);
    view.touch.apply(visible);
    if (scene.fullScreenButton) scene.fullScreenButton->setX(kFullScreenButtonX + visible.x);
    if (firstRaceHelpPanel) stretchShade(firstRaceHelpPanel.clip->childByName("dim").get(), visible);
    if (trackSelect && trackSelect->clip) stretchShade(trackSelect->clip->childByName("dimmer").get(), visible);

    // A transition running now covers the whole output.
    if (const auto& t = screenChange.transition1) placeOverVisible(*t, kClosingTransitionHome, kTransitionScale, kTransitionScale, visible);
    if (const auto& t = screenChange.transition2) placeOverVisible(*t, kOpeningTransitionHome, kTransitionScale, kTransitionScale, visible);
}

}  // namespace game
