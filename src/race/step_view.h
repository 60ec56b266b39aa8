#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/display/display_object.h"
#include "race/race_state.h"

namespace game {

class RivalCarBase;

// Where one strip of the walk lies: the stage position of its centre line and its scale (4 on the
// nearest strip).
struct StripRow {
    double x = 0;
    double y = 0;
    double scale = 4;
};

// How a strip walk runs. A step's walk starts on the rider's strip and does the rider's work, the
// rivals' tests and the pickups' collection on the way; a walk between two steps only draws: its
// camera stands `fraction` (0..1) of a strip past its first strip, and its pieces come after the
// step's in every pool, so the step's own stay as they are.
struct StripWalk {
    long tile = 0;
    int subStep = 0;
    int strips = 0;
    bool betweenSteps = false;
    double fraction = 0;

    long firstStrip() const { return tile * 10 + subStep; }
};

// What drawing needs of one race step, taken when the step ends. A present between two steps
// draws from the two latest of these, blended; the race itself never reads them.
//
// Positions along the track are in strips (a tenth of a tile). The camera stands on the strip
// the step's walk started from, a whole number, so a present at either end of the blend draws
// exactly that step's picture.
struct StepView {
    struct Rival {
        const RivalCarBase* rival = nullptr;  // identity only, never dereferenced
        long strip = 0;        // the strip it is drawn on, counted from the camera's (1..drawDistance-1)
        double sway = 0;       // sideways place, in units of the strip's scale / 3
        double lift = 0;       // pixels its jump holds it above its strip
        double rotation = 0;   // its lean, degrees
    };

    long frame = -1;                             // the clock's frame of the step; -1: none
    const platform::DisplayObject* scene = nullptr;  // the race scene it belongs to (identity only)
    long cameraStrip = 0;   // 10 * tile + sub-step the step's walk started from
    int drawDistance = 0;   // strips the step drew
    double roadX = 320;
    double roadSlope = 0;
    double cameraY = 0;
    double pitch = 0;
    double curveAtStart = 0;  // the curve in force on the walk's first strip
    double curveAtEnd = 0;    // the curve the walk left, which the next walk starts from
    double worldRotation = 0;  // the camera bank as drawn, degrees
    double bikeY = 0;
    double trail1X = 0;
    double trail2X = 0;
    double backgroundX = 0;
    double backgroundY = 0;
    double backgroundWidth = 0;
    std::size_t collectedCount = 0;  // pickups collected by the end of the step
    std::vector<Rival> rivals;       // the rivals the step drew
};

// The two latest steps: `earlier` one frame before `later` when a present may draw between them.
struct StepViews {
    StepView earlier;
    StepView later;

    // True when `later` is the step of clock frame `frame` of the scene `scene` and `earlier` the
    // step just before it: only then does a picture between them exist.
    bool consecutiveAt(long frame, const platform::DisplayObject* scene) const {
        return scene != nullptr && later.scene == scene && earlier.scene == scene && later.frame == frame &&
               earlier.frame == frame - 1;
    }
};

// A rival as a present between two steps draws it: `strip` is its place along the track in
// strips, a real number, blended between the two steps' strips.
struct BlendedRival {
    RivalCarBase* rival = nullptr;  // one of the scene's rivals; not owned
    double strip = 0;
    double sway = 0;
    double lift = 0;
    double rotation = 0;
};

// The placement of one display object, kept while a present draws it elsewhere.
struct HeldPlacement {
    std::shared_ptr<platform::DisplayObject> object;
    double x = 0, y = 0, scaleX = 1, scaleY = 1, rotation = 0;
    platform::ClipBand band;

    static HeldPlacement of(const std::shared_ptr<platform::DisplayObject>& object) {
        return {object, object->x(), object->y(), object->scaleX(), object->scaleY(), object->rotation(), object->clipBand()};
    }
    void restore() const {
        object->setPosition(x, y);
        object->setScaleX(scaleX);
        object->setScaleY(scaleY);
        object->setRotation(rotation);
        object->setClipBand(band);
    }
};

// What a present changed, to be put back as the step left it: the speed readout's text and the
// bike's frame; between two steps also the projection's values, stripLayer's children, how far
// each pool was taken, the placements of the objects the present moved and whether the second
// background copy was shown.
struct HeldStepPicture {
    bool held = false;
    bool between = false;  // the picture between two steps was posed, not only the latest numbers
    std::optional<std::string> speedText;
    int bikeFrame = 1;
    bool bikePlaying = false;
    RoadProjection road;
    std::vector<std::shared_ptr<platform::DisplayObject>> stripChildren;
    std::vector<std::size_t> poolsUsed;
    std::vector<HeldPlacement> placements;
    bool secondBackgroundShown = false;
};

class Game;

// Holds a present's picture while it is drawn and presented; when it goes, the step's own
// picture is back exactly as the step left it. Empty when no race was posed.
class BetweenStepsPicture {
public:
    BetweenStepsPicture() = default;
    explicit BetweenStepsPicture(Game& game) : game_(&game) {}
    BetweenStepsPicture(BetweenStepsPicture&& other) noexcept : game_(std::exchange(other.game_, nullptr)) {}
    BetweenStepsPicture& operator=(BetweenStepsPicture&&) = delete;
    BetweenStepsPicture(const BetweenStepsPicture&) = delete;
    ~BetweenStepsPicture();

    explicit operator bool() const { return game_ != nullptr; }

private:
    Game* game_ = nullptr;  // not owned
};

}  // namespace game
