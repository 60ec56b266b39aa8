#pragma once

#include <memory>
#include <vector>

#include "platform/display/clip.h"
#include "platform/display/listener_group.h"
#include "platform/display/shape.h"
#include "race/clip_pool.h"
#include "race/rival_car.h"

namespace game {

inline constexpr const char* kDeckFillName = "deckFill";

// The display tree of a race and the per-frame piece lists. Built by race setup, emptied by
// teardown; `playerBike` alone lives for the whole run.
struct RaceScene {
    using ClipPtr = std::shared_ptr<platform::Clip>;
    using ObjectPtr = std::shared_ptr<platform::DisplayObject>;

    ObjectPtr raceRoot;
    ObjectPtr worldLayer;       // at (320, 480); its rotation is the camera bank
    ObjectPtr backgroundLayer;  // at (-320, -480) inside worldLayer
    ObjectPtr stripLayer;       // at (-320, -480) inside worldLayer; rebuilt every frame
    ObjectPtr bikeLayer;
    ClipPtr raceLayer;          // the RaceHud clip
    platform::ListenerGroup hudButtons;  // the HUD's more-games and full-screen presses
    std::shared_ptr<platform::Shape> groundFill;  // laid around the background by layGround
    platform::Rgb groundColour{};  // the theme's ground, beside and below the background
    platform::Rgb baseColour{};    // the theme's colour above the background
    ClipPtr bg;
    ClipPtr bg2;
    ClipPtr playerBike;
    ClipPtr playerTrail1;
    ClipPtr playerTrail2;
    ClipPtr fullScreenButton;
    ClipPtr hudMessage;         // the single HUD message slot; may be off the display

    // Pieces placed in stripLayer this frame.
    std::vector<ClipPtr> roadPieces;
    std::vector<ClipPtr> roadsidePieces;
    std::vector<ClipPtr> challengerMarkers;
    // The nine rivals, the ones inside the draw distance this frame, and the challenger.
    std::vector<std::shared_ptr<RivalCarBase>> vehicles;
    std::vector<std::shared_ptr<RivalCarBase>> visibleVehicles;
    std::shared_ptr<RivalCarBase> challenger;
    // Trail clips left behind by rivals, each played once up to its label "end".
    std::vector<std::shared_ptr<RivalCarBase>> oneShotClips;
    // Trail clips not on the road, by class (TrailEffect1..3), ready to be used again.
    std::vector<std::shared_ptr<RivalCarBase>> spareTrails[3];
    ClipPool challengerMarker;
    // Roadside pieces (legs, checkpoints, pickups) by class, made as the walk first needs them.
    std::vector<ClipPool> roadsidePools;

    // Scratch of the strip walk: this frame's pieces, topmost first (no allocation once warm).
    std::vector<ObjectPtr> stripPieces;

    // Per-frame pieces come from these pools, resolved once per race from the theme.
    ClipPool road1;
    ClipPool road2;
    ClipPool bridgeEmpty;   // per-strip piece for a code without digit 4
    ClipPool bridgeLine;    // ... for digit 4 "9"
    ClipPool bridgeOther;   // ... for any other digit 4
    // The same three decks stretched to fill the rise between a strip and the one in front where
    // the strips lie farther apart than a deck is thick; named kDeckFillName.
    ClipPool fillEmpty;
    ClipPool fillLine;
    ClipPool fillOther;

    bool built() const { return raceRoot != nullptr; }
};

}  // namespace game
